#pragma once

// The fixed texts of the information windows. Every line ends with a
// carriage return and a line feed; the blanks at the start of the lines are
// ideographic spaces.
namespace zelbo {

// The usage window's text (siyouf).
extern const char* const kSiyoufText;
// The about-the-machine window's text (setumeif).
extern const char* const kSetumeifText;
// The version text shown in versionf.
inline constexpr const char* kVersionText = "Ver1.0";

}  // namespace zelbo
