#pragma once
// Numbers at the start of a text, read as atoi reads them (white space, a
// sign, digits; anything else ends the number, no digits give 0), except
// that a run of digits beyond the int range gives INT_MAX or INT_MIN
// instead of undefined behaviour: "4294967296" never reads back as 0.
namespace zustock::detail {

int LeadingInt(const char* text);

}  // namespace zustock::detail
