// The CONTACT PAIR values pages (structural and thermal) and the four solver option dialogs of the
// structural page. Owns the working block the dialogs edit; the page copies the parts accepted in
// a dialog into the property record when it is read.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/records/property_record.h"
#include "platform/win/win_defs.h"

constexpr int32_t PROP_DLG_MARC = 400, PROP_DLG_DYNA = 401, PROP_DLG_ABAQUS = 402, PROP_DLG_ANSYS = 426;

// The values of the solver option dialogs while one property is created or edited.
struct ContactOptionsBlock {
    double dynaScale[6];          // 0: penalty slave, master; thickness slave, master; Coulomb, viscous
    double thicknessOverride[2];  // 48: slave, master (0 = off)
    double birth, death;          // 64, 72 (0 = off)
    double tiebreak[4];           // 80: normal failure, shear failure, normal exponent, shear exponent
    double unloadingStiffness;    // 112
    int32_t forceMethod;          // 120: 0 .. 4
    int32_t forceFunction;        // 124
    int32_t stressFunction;       // 128
    int32_t tiebreakConstraint;   // 132: 0 .. 2
    uint8_t dynaFlags[5];         // 136: slave forces, master forces, symmetry, node erosion, solid erosion
    uint8_t dynaInit, dynaAccepted, marcInit, marcAccepted;  // 141 .. 144
    uint8_t marcStressFriction, marcBeamBeam;                // 145, 146
    int32_t marcFrictionType;                                // 148
    double stickingVelocity;                                 // 152
    int32_t checkingType;                                    // 160
    int32_t shellContact;                                    // 164: 0 .. 4
    int32_t separationControl;                               // 168
    int32_t maxSeparations;                                  // 172
    int32_t initialContact;                                  // 176
    double separationByStress;                               // 184
    double toleranceBias;                                    // 192
    double stickSlip[3];                                     // 200
    double rigidPlasticity[2];                               // 224
    double contactTolerance, separationForce, interference;  // 240, 248, 256
    uint8_t abaqusAccepted, abaqusInit;                      // 264, 265
    double maxSlide;                                         // 272 (0 = off)
    int32_t abaqusFrictionType;                              // 280
    double frictionValue;                                    // 288
    double maxShearStress;                                   // 296
    uint8_t ansysInit, ansysAccepted;                        // 304, 305
    uint8_t keyopt[5];                                       // 306
    int32_t surfaceBehaviour;                                // 312
    int32_t initialPenetration;                              // 316
    int32_t timeIncrement;                                   // 320
};
static_assert(offsetof(ContactOptionsBlock, thicknessOverride) == 48);
static_assert(offsetof(ContactOptionsBlock, forceMethod) == 120);
static_assert(offsetof(ContactOptionsBlock, dynaFlags) == 136);
static_assert(offsetof(ContactOptionsBlock, marcStressFriction) == 145);
static_assert(offsetof(ContactOptionsBlock, marcFrictionType) == 148);
static_assert(offsetof(ContactOptionsBlock, separationByStress) == 184);
static_assert(offsetof(ContactOptionsBlock, contactTolerance) == 240);
static_assert(offsetof(ContactOptionsBlock, maxSlide) == 272);
static_assert(offsetof(ContactOptionsBlock, keyopt) == 306);
static_assert(offsetof(ContactOptionsBlock, timeIncrement) == 320);

ContactOptionsBlock& Prop_ContactBlock();
void Prop_ClearContactBlock();

// The pages: the structural page copies every accepted dialog part into rec when read.
void Prop_ShowContact(HWND page, const PropertyRecord* rec);
bool Prop_ReadContact(HWND page, PropertyRecord* rec, bool check);
// Buttons and boxes of the pages (dialogs, enabling); true when handled.
bool Prop_ContactCommand(HWND page, int32_t control);

intptr_t Prop_DynaDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Prop_MarcDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Prop_AbaqusDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Prop_AnsysDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
