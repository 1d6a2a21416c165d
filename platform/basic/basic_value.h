// Text and number conversions of the BASIC engine.
#pragma once
#include <string>

#include "platform/basic/basic_internal.h"

// A number at the start of s (whole: the entire text, blanks around allowed); false when none.
bool Bas_ParseNumber(const std::string& s, double* out, bool whole);
// Shortest text of a number: 15 significant digits for Double, 7 for Single.
std::string Bas_NumberText(double d, bool single);
std::string Bas_ValText(const Val& v);
// Format(x, f): "0.00", "#,##0.0", "0.00E+00", "Fixed", "Standard", "Scientific", "Percent".
std::string Bas_Format(double x, const std::string& f);
