// The messages and strings of the MARC deck writer (texts in resources/marc.rc and the shared
// tables).
#pragma once
#include <cstdint>

#include "core/msg/msg_common.h"
#include "interfaces/marc/marc_strings.h"

constexpr int32_t MARC_MSG_SPHERICAL_CYL = 10246;     // "Spherical Output Coordinate Systems not Supported for %s %ld."
constexpr int32_t MARC_MSG_SPHERICAL_NODE = 13507;    // "Spherical Output Coordinate System for Node %ld not Supported ..."
constexpr int32_t MARC_MSG_ODD_POINTS = 10556;        // "You must specify an odd number of integration points."
constexpr int32_t MARC_MSG_NONLINEAR = 10875;         // "Nonlinear Material Type specified for Material %ld ..."
constexpr int32_t MARC_MSG_OTHER_MATERIAL = 13508;    // "OTHER Material Type %ld, Material ID %ld Not Supported ..."
constexpr int32_t MARC_MSG_POISSON_31 = 13512;        // "Poisson Ratio 13 Temp Data Converted to 31 Temp Data ..."
constexpr int32_t MARC_MSG_TEMP_UNSUPPORTED = 13513;  // "Temperature Dependent Material Properties Not Supported ..."
constexpr int32_t MARC_MSG_STRESS_FUNCTION = 13514;   // "Nonlinear Function %ld Incorrect Type for Material %ld. ..."
constexpr int32_t MARC_MSG_YIELD_FUNCTION = 13515;    // "Yield Function %ld Incorrect for Material %ld. ..."
constexpr int32_t MARC_MSG_VELOCITIES = 10725;        // "Skipping all Nodal Velocities for %s %ld."
constexpr int32_t MARC_MSG_STATIC_ACCEL = 10879;      // "Nodal Acceleration Loads cannot be used in STATIC Analysis. ..."
constexpr int32_t MARC_MSG_DIST_ELEMENT = 10666;      // "Distributed Loads not supported for Element %ld."
constexpr int32_t MARC_MSG_DIST_AVERAGE = 10667;      // "Only Uniform Distributed Loads are Supported. ..."
constexpr int32_t MARC_MSG_DIST_X = 10918;            // "Distributed Loads Not Supported in Elemental X Direction. ..."
constexpr int32_t MARC_MSG_PRESSURE_FACE = 10358;     // "Pressure not supported on Face %ld of %s %ld."
constexpr int32_t MARC_MSG_LOAD_CSYS = 13536;         // "Output Coordinate System and Displacement Load Coordinate ..."
constexpr int32_t MARC_MSG_ROTATION_AXIS = 13538;     // "Rotation Axis for Centrifugal Loads cannot be specified ..."
constexpr int32_t MARC_MSG_CONTACT_NODAL = 13505;     // "Contact Segment with Nodal Output Not Supported ..."
constexpr int32_t MARC_MSG_CONTACT_RIGID = 13506;     // "Rigid Contact Segment Not Supported by Translator. ..."
constexpr int32_t MARC_MSG_TRANSLATED = 10068;        // "%ld %s(s) Translated."
constexpr int32_t MARC_MSG_NO_DOF = 12750;            // "Node %ld has no DOF within the %ld DOFs per node ..."
constexpr int32_t MARC_MSG_SECOND_VALUE = 12751;      // "Multiple Displacements, Velocities, or Accelerations ... kept."
constexpr int32_t MARC_MSG_INITIAL_ACCEL = 12752;     // "Nodal Accelerations in Initial Conditions Set %ld ..."
constexpr int32_t MARC_MSG_MISSING_PROPERTY = 12753;  // "Element %ld names Property %ld, which does not exist. ..."
constexpr int32_t MARC_MSG_MISSING_NODE = 12754;      // "Element %ld names Node %ld, which does not exist. ..."
constexpr int32_t MARC_MSG_INERTIA_NOT_WRITTEN = 12755;  // "Rotary inertias of Property %ld not written: %ld Mass ..."

constexpr int32_t MARC_STR_DECK_FILTER = 26000;  // "MARC (*.DAT)|*.DAT|"
constexpr int32_t MARC_STR_FOLLOWER = 26001;    // 26001 to 26006: the follower-force options
constexpr int32_t MARC_STR_PLASTICITY = 26007;  // 26007 to 26011: the plasticity procedures
