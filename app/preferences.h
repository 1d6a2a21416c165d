// The preferences: PreferencesRecord filled from TARKO.INI (the program's section and "KeyDef"),
// the page-setup section, "USER" and the recent files. Owns the ini file's location and the record.
#pragma once
#include <cstdint>

#include "app/preferences_keys.h"

constexpr int32_t PREF_COLOR_COUNT = 15;   // ColorCSys ... ColorContact, in that order
constexpr int32_t PREF_RECENT_FILES = 9;   // keys "1" to "9" of the section "Files"
constexpr int32_t PREF_VALUE_SIZE = 260;   // a value buffer: at most 259 characters
constexpr int32_t PREF_CAPTION_SIZE = 25;  // the program's section name: at most 24 characters

// One field per key of the program's section, defaults set before each full read.
struct PreferencesRecord {
    bool MWinOffScr;
    bool ShowTitleBar;
    bool SwitchListColor;
    int32_t MWinHeight;
    int32_t ScrollBufferLines;
    char MWinFontFace[32];
    int32_t MWinFontSize;
    int32_t MWinBkgndColor;
    int32_t MWinTextColor;
    int32_t MWinHiliteColor;
    int32_t MWinWarnColor;
    int32_t MWinErrorColor;
    bool AutoPlayNew;
    char AutoPlayFile[260];
    bool RenderHW;
    bool RenRotAnim;
    bool RenMidside;
    bool RenRotEdge;
    bool RenVertArr;
    bool AltFillMode;
    bool AltContPal;
    bool WPNewView;
    bool MeshMem;
    bool MeshFastTri;
    bool TrackPick;
    bool PickAllInside;
    bool AutoPlotOn;
    double DeltaAngle;
    int32_t ViewDynamic;
    double ViewDynSpd;
    char IsometricName[12];
    double IsometricX;
    double IsometricY;
    double IsometricZ;
    char DimetricName[12];
    double DimetricX;
    double DimetricY;
    double DimetricZ;
    char TrimetricName[12];
    double TrimetricX;
    double TrimetricY;
    double TrimetricZ;
    double AspectRatio;
    double AMMGeomScale;
    int32_t Translator;
    int32_t DefAnalysis;
    int32_t NeuDig;
    double NeuVer;
    int32_t UndoLevels;
    bool AutoRepeatCreate;
    bool AutoPopupMenus;
    bool MenuHelp;
    int32_t LowDisk;
    int32_t CacheBlocksPerPage;
    int32_t CachePages;
    int32_t MaxCachePages;
    int32_t MaxCacheLabel;
    bool MakeModelBackup;
    bool UseScratchFile;
    bool KillScratchFile;
    bool SkipCom;
    bool ComputePrinStress;
    bool ReadDirCos;
    int32_t ThermOnly;
    bool EngrShrStrn;
    bool TimedSaveOn;
    bool TimedSaveNotify;
    int32_t TimedSaveTime;
    int32_t TimedSaveCmds;
    int32_t RecentFiles;
    int32_t PosToolbar;
    int32_t PosCmdbar;
    bool ShowToolbar;
    bool ShowCmdbar;
    bool ShowStatusBar;
    bool ClipBoardBitmap;
    bool ClipBoardDIB;
    bool ClipBoardMeta;
    char MatlDefLib[260];
    char MaterialLib[260];
    char PropertyLib[260];
    char FunctionLib[260];
    char ReportLib[260];
    char ToolboxLib[260];
    char CommandLib[260];
    char ContPalLib[260];
    char ViewLib[260];
    int32_t ViewDefault;
    char DiskModelScr[260];
    char DiskUndo[260];
    char DiskListBuff[260];
    double GeomLoadEdgeFact;
    double GeomLoadTriFact;
    double GeomLoadQuadFact;
    bool GeomLoadAdjMid;
    int32_t GeomEngine;
    bool GeomLogF;
    int32_t EntityColors[PREF_COLOR_COUNT];  // ColorCSys ... ColorContact
    char PaletteLib[260];
    int32_t KeyDefLower[26];  // command run by the letters a..z ("la".."lz"), 0 none
    int32_t KeyDefUpper[26];  // command run by the letters A..Z ("ua".."uz"), 0 none
};

// The page-setup fields of the listing settings; reals of this section are 32-bit floats.
struct PageSetupSettings {
    char PgSpHeader[160];
    char PgSpFooter[160];
    float PgSpTopMg;
    float PgSpBotMg;
    float PgSpLftMg;
    float PgSpRgtMg;
    bool PgSpFullPage;
    float PgSpCusWd;
    float PgSpCusHt;
    uint8_t PgSpHorzAlign;
    uint8_t PgSpVertAlign;
    bool PgSpIntScale;
    bool PgSpScrAsp;
    bool PgSpDefHFFont;
    int32_t PgSpHFSize;
    char PgSpHFName[32];
    bool PgSpDefTxFont;
    int32_t PgSpTxSize;
    char PgSpTxName[32];
    bool PrintBorder;
    bool PrintSwapBW;
    bool PrintMonochrome;
    bool PrintTranspBack;
    bool PrintResetClip;
    int32_t PgSpPenScale;
    float PrintRndrScale;
};

// The process-wide preferences record; other modules read it directly.
PreferencesRecord& Pref_Record();

// Finds TARKO.INI: in the current folder, along PATH, in the program's folder; else names it in
// the program's folder, where the first write creates it. Names are matched without regard to case.
void Pref_LocateIniFile();
const char* Pref_IniPath();
void Pref_SetIniPath(const char* path);  // an explicit location (tests, start-up options)

// The messages-window height given on the command line (-ML); 0 when none. It is the default of
// MWinHeight.
void Pref_SetCommandLineLines(int32_t lines);

// setDefaults: clear the record and set every default (and locate the file when readFile is set
// too); readFile: read the program's section. "KeyDef" is read in every call. A malformed or
// out-of-range value keeps the key's default.
void Pref_ReadAll(bool setDefaults, bool readFile);
// Hands the values core reads to core's settings (done by every read; call it after a change).
void Pref_PushCoreSettings();

// Keys of the program's section by key-name string number; out holds size bytes. True when the
// value is not empty.
bool Pref_GetString(int32_t keyId, char* out, int32_t size);
bool Pref_WriteString(int32_t keyId, const char* value);
// Keys of "USER" (out: PREF_VALUE_SIZE bytes); true when not empty.
bool Pref_GetUserString(int32_t keyId, char* out);
// The page-setup section's name: the caption followed by "PG" (buf: PREF_CAPTION_SIZE + 2 bytes).
char* Pref_PageSectionName(char* buf);
bool Pref_GetPageString(int32_t keyId, char* out, int32_t size);
bool Pref_WritePageString(int32_t keyId, const char* value);
// Page setup into settings: defaults first when asked, then the section's keys when it has any.
void Pref_ReadPageSetup(PageSetupSettings* settings, bool setDefaults, bool readFile);
// Writes the section back with only the values that differ from their defaults; false (after
// message 10610 when the file is held) when it could not be written.
bool Pref_WritePageSetup(const PageSetupSettings* settings);

// Recent files: entry n (1 to 9) of "Files" into out (PREF_VALUE_SIZE bytes, empty when absent);
// Pref_AddRecentFile puts a path first, moving the others down.
bool Pref_GetRecentFile(int32_t n, char* out);
bool Pref_AddRecentFile(const char* path);

// Saves the record: deletes the program's section and writes, in the write-back order, every key
// whose value differs from its default, then rewrites "KeyDef" with every assigned letter. False
// (after 10610, nothing written) when the file is held by another program.
bool Pref_WriteAll();
// Reset All: deletes the program's section and sets every default again; "KeyDef" is read as it is.
void Pref_ResetAll();

// Clears the record, the location and the command-line default (for tests).
void Pref_Reset();
