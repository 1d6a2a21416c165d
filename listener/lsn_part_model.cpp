// The part model's lookups and its three passes.
#include "listener/lsn_part_model.h"

#include "listener/lsn_body_builder.h"

// Resolves IDs to entities and runs the passes that choose and hand over faces. The used mark sits
// on the lsn_Face in the geometry, while marking walks regions and building walks user faces; both
// reach the same object through resolved face pointers. Marks must therefore be cleared, then set,
// before buildFaces reads them. Lookups answer null and passes do nothing when a branch they need
// is absent.
lsn_Face* lsn_PartRep::findFace(int id) const
{
    return geometry && geometry->faces ? geometry->faces->find(id) : nullptr;
}
lsn_Vertex* lsn_PartRep::findVertex(int id) const
{
    return geometry && geometry->vertices ? geometry->vertices->find(id) : nullptr;
}
lsn_Edge* lsn_PartRep::findEdge(int id) const
{
    return geometry && geometry->edges ? geometry->edges->find(id) : nullptr;
}
lsn_EdgeUse* lsn_PartRep::findEdgeUse(int id) const
{
    return geometry && geometry->edgeUses ? geometry->edgeUses->find(id) : nullptr;
}

namespace {

lsn_PartRep* Rep(const lsn_Export* root)
{
    if (!root->part || !root->part->nodeLeaf) return nullptr;
    return root->part->nodeLeaf->rep.get();
}

}  // namespace

void lsn_Export::clearUsed()
{
    lsn_PartRep* rep = Rep(this);
    if (rep == nullptr || !rep->geometry || !rep->geometry->faces) return;
    for (auto& f : rep->geometry->faces->entries) f->used = 0;
}

void lsn_Export::markUsed()
{
    lsn_PartRep* rep = Rep(this);
    if (rep == nullptr || !rep->topology) return;
    for (auto& region : rep->topology->regions) {
        // Faces reached only through regions of other kinds stay unmarked, so buildFaces hands
        // over no surface for them.
        if (region->kind != 0 && region->kind != 2) continue;
        for (auto& shell : region->shells)
            if (shell->faceUses)
                for (auto& use : shell->faceUses->uses)
                    if (use->face != nullptr) use->face->used = 1;
    }
}

void lsn_Export::buildFaces(lsn_BodyBuilder* builder, bool trimmed)
{
    lsn_PartRep* rep = Rep(this);
    if (rep == nullptr || !rep->topology || !rep->topology->userFaces) return;
    for (auto& userFace : rep->topology->userFaces->entries) {
        for (auto& topo : userFace->faces) {
            lsn_Face* face = topo->face;
            if (face == nullptr) continue;
            // An unmarked face skips only this block; its loops and finishFace still reach the
            // builder. In lsn_ParasolidBuilder finishFace clears m_hasSurface, so such curves are
            // ignored after it.
            if (face->surface && face->used == 1) {
                const lsn_NurbsSurface& s = *face->surface;
                builder->nameFace(face->id);
                builder->addSurface(s.uDegree, s.vDegree, s.uVertexCount, s.vVertexCount, s.vertexDim, s.rational,
                                    s.vertices.data(), s.kept5, s.uKnotCount, s.vKnotCount, s.uKnots.data(),
                                    s.vKnots.data(), s.kept9, s.kept17, s.kept10, s.kept18);
            }
            if (trimmed) {
                for (auto& loop : topo->loops) {
                    // An empty loop is not announced to the builder at all.
                    if (loop->uses.empty()) continue;
                    builder->newLoop();
                    for (auto& use : loop->uses) {
                        // An unresolved edge use, or one without a parameter curve, is left out
                        // while the rest of its loop still goes in.
                        if (use->edgeUse == nullptr || !use->edgeUse->curve) continue;
                        const lsn_NurbsCurve& c = *use->edgeUse->curve;
                        builder->addTrimCurve(c.degree, c.vertexCount, c.vertexDim, c.rational, c.vertices.data(),
                                              c.kept9, c.knotCount, c.knots.data(), c.kept6, c.kept7);
                    }
                }
            }
            // Closes each resolved face, even one that added nothing, so that no curves carry over
            // to the next.
            builder->finishFace();
        }
    }
}
