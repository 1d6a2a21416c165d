// The choices an imported deck asked of its analysis; see nas_deck_choices.h.
#include "interfaces/nastran/nas_deck_choices.h"

#include <cstring>
#include <string>

#include "core/db/model_file.h"

namespace {

struct DeckChoicesModule {
    NasDeckChoices reading{};
    NasDeckChoices kept{};
    bool haveKept = false;
    std::string model;  // the file name of the model the kept choices belong to
};
DeckChoicesModule g_choices;

void Clear(NasDeckChoices* c)
{
    std::memset(c, 0, sizeof *c);
    c->autoSpc = -1;
    c->solidForm = -1;
    c->grdpnt = -1;
}

}  // namespace

NasDeckChoices* Nas_DeckChoicesReading() { return &g_choices.reading; }

void Nas_DeckChoicesBegin() { Clear(&g_choices.reading); }

void Nas_DeckChoicesKeep()
{
    g_choices.kept = g_choices.reading;
    g_choices.haveKept = true;
    const char* name = Model_FileName();
    g_choices.model = name ? name : "";
}

const NasDeckChoices* Nas_DeckChoicesForModel()
{
    if (!g_choices.haveKept) return nullptr;
    const char* name = Model_FileName();
    return g_choices.model == (name ? name : "") ? &g_choices.kept : nullptr;
}

void Nas_DeckChoicesReset()
{
    Clear(&g_choices.reading);
    Clear(&g_choices.kept);
    g_choices.haveKept = false;
    g_choices.model.clear();
}
