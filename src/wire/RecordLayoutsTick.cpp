// Tick records, by tick type. Each entry is "offset kind field" or a run
// "a-b kind m-n" (fields m..n from byte a to byte b); offsets are bytes from
// the start of the tick record. Ids in braces share one stored value.
#include "wire/RecordLayouts.h"

namespace zustock::detail {
namespace {
using namespace notation;

// Tick records have no shared prologue: each array starts at byte 0 and is the type's whole
// layout. Fields 51 and 52 are stored before 49 and 50, so the six ids need three runs, whereas
// type 11 keeps 49 to 52 in order and reads them with one. The i8 at 24 leaves field 167 unaligned
// at 25.
constexpr LayoutEntry kTick1[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, 20, i32, 49, 50}, {24, i8, 53}, {25, i32, 167},
};
constexpr LayoutEntry kTick2[] = {{0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, i8, 534}};
constexpr LayoutEntry kTick3[] = {
    {0, i32, 47}, {4, 16, i32, 40, 43}, {20, 24, i32, 97, 98}, {28, 40, i32, 351, 354},
};
constexpr LayoutEntry kTick4[] = {{0, i32, 47}, {4, 6, i16, 54, 55}};
// The five i16 values are adjacent, but a run needs ids that rise by one, and these go 59, 56, 58,
// 57, 60. A run from 4 would read 56 out of the bytes of 59.
constexpr LayoutEntry kTick5[] = {
    {0, i32, 47}, {4, i16, 59}, {6, i16, 56}, {8, i16, 58}, {10, i16, 57}, {12, i16, 60},
};
constexpr LayoutEntry kTick6[] = {
    {0, i32, 47}, {4, i32, 63}, {8, i32, 61}, {12, i32, 65}, {16, i32, 62}, {20, i32, 64},
};
constexpr LayoutEntry kTick7[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, 20, i32, 49, 50}, {24, i32, 66}, {28, i8, 53},
    {29, 33, i32, 535, 536},
};
constexpr LayoutEntry kTick8[] = {{0, 4, i32, 47, 48}};
// Same entries as type 16. The two types differ in the predicate, where kTick9Added makes this one
// accept field 97 as well.
constexpr LayoutEntry kTick9[] = {{0, i32, 47}, {4, 16, i32, 40, 43}};
constexpr LayoutEntry kTick10[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, 20, i32, 49, 50}, {24, i8, 53}, {25, i32, 229},
    {29, i32, 1001},
};
constexpr LayoutEntry kTick11[] = {{0, i32, 47}, {4, 16, i32, 49, 52}, {20, text, {67, 99}}};
// Fields 72 and 74 are four bytes apart but not consecutive, so no run fits. Type 15 stores 72 to
// 75 in full, which puts 74 at 12 instead of 8.
constexpr LayoutEntry kTick12[] = {{0, i32, 47}, {4, i32, 72}, {8, i32, 74}};
// The record opens with a one-byte field and has no field 47, so code that handles several tick
// types cannot assume 47 at byte 0.
constexpr LayoutEntry kTick13[] = {{0, i8, 71}, {1, i32, 48}, {5, i32, 51}};
constexpr LayoutEntry kTick14[] = {{0, i32, 47}, {4, 8, i32, 14, 15}};
constexpr LayoutEntry kTick15[] = {{0, i32, 47}, {4, 16, i32, 72, 75}};
constexpr LayoutEntry kTick16[] = {{0, i32, 47}, {4, 16, i32, 40, 43}};
// Type 5 without 59 and 60, so 56 moves from 6 to 4. The order 56, 58, 57 remains; a run from 56
// to 58 would exchange the last two values.
constexpr LayoutEntry kTick17[] = {{0, i32, 47}, {4, i16, 56}, {6, i16, 58}, {8, i16, 57}};
constexpr LayoutEntry kTick18[] = {{0, i32, 47}, {4, i32, 61}, {8, i32, 65}, {12, i32, 62}};
// Text 68 has the twelve bytes from 1 to 12. Type 27 begins alike but keeps 48 at 13 and 69 at 17,
// so using one layout for the other type would return the wrong number for 69.
constexpr LayoutEntry kTick19[] = {{0, i8, 71}, {1, text, 68}, {13, i32, 69}, {17, i32, 229}};
constexpr LayoutEntry kTick20[] = {{0, i32, 47}, {4, i32, 40}, {8, i32, 42}};
constexpr LayoutEntry kTick21[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, 20, i32, 49, 50}, {24, i32, 66},
};
constexpr LayoutEntry kTick22[] = {{0, 4, i32, 47, 48}, {8, i32, 51}};
constexpr LayoutEntry kTick23[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, 20, i32, 49, 50},
};
// Bytes 12 to 15, where type 23 has field 52, get no entry, and 49 stays at 16. Closing the gap
// would misread both 49 and 50.
constexpr LayoutEntry kTick24[] = {{0, 4, i32, 47, 48}, {8, i32, 51}, {16, 20, i32, 49, 50}};
constexpr LayoutEntry kTick25[] = {{0, text, 105}};
// These entries equal type 32's, and neither type has predicate exceptions. The arrays are
// independent, so a change meant for both must be made twice. Bytes 29 to 33, between field 167
// and the text, are skipped.
constexpr LayoutEntry kTick26[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, 20, i32, 49, 50}, {24, i8, 53}, {25, i32, 167},
    {34, text, 108}, {50, i32, 6}, {54, i32, 13},
};
constexpr LayoutEntry kTick27[] = {{0, i8, 71}, {1, text, 68}, {13, i32, 48}, {17, i32, 69}};
constexpr LayoutEntry kTick28[] = {{0, i32, 47}};
// Field 141 is an i32 here but an f64 in types 55, 60 and 61, so its width is known only once the
// tick type is.
constexpr LayoutEntry kTick29[] = {{0, i32, 47}, {4, i32, 141}, {8, i32, 145}, {12, i32, 185}};
constexpr LayoutEntry kTick30[] = {{0, i32, 47}, {4, 8, i32, 165, 166}};
constexpr LayoutEntry kTick31[] = {{0, i32, 48}};
constexpr LayoutEntry kTick32[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, 20, i32, 49, 50}, {24, i8, 53}, {25, i32, 167},
    {34, text, 108}, {50, i32, 6}, {54, i32, 13},
};
constexpr LayoutEntry kTick33[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, 20, i32, 49, 50}, {24, i8, 53}, {25, i32, 167},
    {29, i8, 197}, {30, i32, 198},
};
// Fields 52 and 220 both come from byte 12. The i16 run steps by two: 16 + 3 * 2 = 22 for field
// 224.
constexpr LayoutEntry kTick34[] = {
    {0, 4, i32, 47, 48}, {8, i32, 51}, {12, i32, {52, 220}}, {16, 22, i16, 221, 224},
};
constexpr LayoutEntry kTick35[] = {{0, text, 1}, {16, i32, 51}};
constexpr LayoutEntry kTick36[] = {
    {0, text, 1}, {16, i32, 51}, {20, i32, 255}, {24, i32, 150}, {28, i32, 149},
};
constexpr LayoutEntry kTick37[] = {{0, text, 1}, {16, i32, 51}, {20, i32, 256}};
constexpr LayoutEntry kTick38[] = {
    {0, text, 1}, {16, i32, 51}, {20, 24, i32, 257, 258}, {28, i32, 48},
};
constexpr LayoutEntry kTick39[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, i8, 53}, {17, i32, 98},
};
constexpr LayoutEntry kTick40[] = {{0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}};
constexpr LayoutEntry kTick41[] = {{0, i32, 47}, {4, i32, 357}};
constexpr LayoutEntry kTick42[] = {
    {0, 4, i32, 47, 48}, {8, i32, 51}, {12, text, 1}, {28, i32, 417}, {32, i8, 197},
};
// Text 1 leads here and is at 12 in type 42. Both leave it sixteen bytes, up to 16 here and up to
// 28 there.
constexpr LayoutEntry kTick43[] = {
    {0, text, 1}, {16, i32, 48}, {20, i32, 51}, {24, i8, 71}, {25, i32, 417},
};
// Type 7 with fields 122 and 123 put in at 29, which moves 535 and 536 eight bytes on, to 37 and
// 41.
constexpr LayoutEntry kTick44[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, 20, i32, 49, 50}, {24, i32, 66}, {28, i8, 53},
    {29, 33, i32, 122, 123}, {37, 41, i32, 535, 536},
};
// Field 167 ends at 28 but 122 starts at 34. The five bytes between have no entry, so offsets
// cannot be worked out by adding up the listed widths.
constexpr LayoutEntry kTick45[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, 20, i32, 49, 50}, {24, i8, 53}, {25, i32, 167},
    {34, 38, i32, 122, 123}, {42, 46, i32, 535, 536},
};
// Fields 213, 265 and 142 are i32 here, though header type 22 gives the same ids as f64. With the
// header's kind, reading 213 at 40 would also take in the bytes of 265 at 44.
constexpr LayoutEntry kTick46[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, text, 108}, {32, i32, 79}, {36, i32, 453},
    {40, i32, 213}, {44, i32, 265}, {48, i32, 142}, {52, i32, 454}, {56, i8, 53},
};
constexpr LayoutEntry kTick47[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, text, 108}, {32, i32, 79},
    {36, 40, i32, 455, 456},
};
constexpr LayoutEntry kTick48[] = {{0, text, 105}, {16, 28, i32, 457, 460}};
// Eleven i32 values: 4 + 10 * 4 = 44. Field 533 sits between 517 and 518, so the run cannot be
// stretched to take in 518.
constexpr LayoutEntry kTick49[] = {
    {0, i32, 47}, {4, 44, i32, 507, 517}, {48, i32, 533}, {52, i32, 518},
};
// Equal to type 49 up to byte 51, then the one-byte field 715 replaces the four-byte 518. Read
// with type 49's layout, the last value would take three bytes past the end of this one.
constexpr LayoutEntry kTick50[] = {
    {0, i32, 47}, {4, 44, i32, 507, 517}, {48, i32, 533}, {52, i8, 715},
};
constexpr LayoutEntry kTick51[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, 20, i32, 49, 50}, {24, text, 1}, {40, i32, 66},
    {44, i8, 53},
};
constexpr LayoutEntry kTick52[] = {
    {0, i32, 49}, {4, i32, 101}, {8, text, 1}, {24, i32, 50}, {28, i32, 102},
};
constexpr LayoutEntry kTick53[] = {{0, i32, 47}, {4, f64, 556}, {12, i32, 51}};
constexpr LayoutEntry kTick54[] = {
    {0, 4, i32, 47, 48}, {8, i32, 51}, {12, i32, 229}, {16, 36, i32, 704, 709},
};
// From 64 the fields go 652, 651, 141, 650, hence the single entries. The long i32 run holds
// sixteen values, 204 + 15 * 4 = 264, and stops at 809 because the next stored field is 811, an
// f64. Bytes 300 to 311 are not read, so 976 starts at 312.
constexpr LayoutEntry kTick55[] = {
    {0, i32, 47}, {4, 8, i32, 507, 508}, {12, f64, 710}, {20, 24, i32, 14, 15}, {28, i32, 96},
    {32, 56, f64, 646, 649}, {64, f64, 652}, {72, f64, 651}, {80, f64, 141}, {88, f64, 650},
    {96, 104, f64, 662, 663}, {112, i32, 77}, {116, 120, i32, 61, 62}, {124, i32, 181},
    {128, 136, i32, 721, 723}, {140, 148, f64, 770, 771}, {156, 164, f64, 776, 777},
    {172, 180, f64, 782, 783}, {188, 196, f64, 788, 789}, {204, 264, i32, 794, 809},
    {268, 276, f64, 811, 812}, {284, 296, i32, 817, 820}, {312, f64, 976},
};
// The step inside a run follows its kind: 56 and 57 are two bytes apart as i16, 61 and 62 four as
// i32. Field 58 is not in this record, which is why 56 and 57 are followed by a new run for 59 and
// 60.
constexpr LayoutEntry kTick56[] = {
    {0, i32, 47}, {4, 8, i32, 507, 508}, {12, f64, 710}, {20, 24, i32, 14, 15}, {28, i32, 96},
    {32, f64, 644}, {40, f64, 716}, {48, i32, 77}, {52, 64, i32, 40, 43}, {68, 72, i32, 97, 98},
    {76, 78, i16, 56, 57}, {80, 82, i16, 59, 60}, {84, 88, i32, 61, 62}, {92, 94, i16, 54, 55},
    {96, 104, f64, 770, 771}, {112, 120, f64, 776, 777}, {128, 136, f64, 782, 783},
    {144, 152, f64, 788, 789}, {160, 168, f64, 811, 812},
};
// Type 56 with some fields left out. Without 96 and 644, field 716 moves up 12 bytes, from 40 to
// 28. Without 40 to 43, 97 and 98, another 24 bytes go, so field 56 is at 40 instead of 76.
constexpr LayoutEntry kTick57[] = {
    {0, i32, 47}, {4, 8, i32, 507, 508}, {12, f64, 710}, {20, 24, i32, 14, 15}, {28, f64, 716},
    {36, i32, 77}, {40, 42, i16, 56, 57}, {44, 46, i16, 59, 60}, {48, 52, i32, 61, 62},
    {56, 58, i16, 54, 55}, {60, 68, f64, 770, 771}, {76, 84, f64, 776, 777},
    {92, 100, f64, 782, 783}, {108, 116, f64, 788, 789}, {124, 132, f64, 811, 812},
};
constexpr LayoutEntry kTick58[] = {
    {0, i32, 47}, {4, 8, i32, 507, 508}, {12, 16, i32, 14, 15}, {20, f64, 644}, {28, i32, 77},
    {32, 44, i32, 40, 43}, {48, 52, i32, 122, 123}, {56, 60, i32, 61, 62}, {64, 72, i32, 721, 723},
};
// Fields 652, 651 and 650 are stored in falling order from 52. A run from 650 to 652 would
// exchange the first and last values.
constexpr LayoutEntry kTick59[] = {
    {0, i32, 47}, {4, 8, i32, 507, 508}, {12, 16, i32, 14, 15}, {20, 44, f64, 646, 649},
    {52, f64, 652}, {60, f64, 651}, {68, f64, 650}, {76, 84, f64, 662, 663}, {92, i32, 77},
    {96, 108, i32, 40, 43}, {112, 116, i32, 122, 123}, {120, 124, i32, 61, 62},
    {128, 136, i32, 721, 723},
};
constexpr LayoutEntry kTick60[] = {{0, i32, 47}, {4, 8, i32, 507, 508}, {12, f64, 141}};
constexpr LayoutEntry kTick61[] = {
    {0, i32, 47}, {4, 8, i32, 507, 508}, {12, f64, 710}, {20, 24, i32, 14, 15}, {28, f64, 141},
    {36, i32, 77}, {40, i32, 181}, {44, 52, i32, 721, 723}, {56, i32, 96},
};
constexpr LayoutEntry kTick62[] = {
    {0, i32, 47}, {4, 8, i32, 507, 508}, {12, f64, 710}, {20, i32, 77}, {24, i32, 721},
};
constexpr LayoutEntry kTick63[] = {{0, 12, i32, 747, 750}, {16, i8, 751}};
// The first forty bytes match type 54. The last run holds seventeen i32 values: 52 + 16 * 4 = 116.
constexpr LayoutEntry kTick64[] = {
    {0, 4, i32, 47, 48}, {8, i32, 51}, {12, i32, 229}, {16, 36, i32, 704, 709},
    {40, 48, i32, 721, 723}, {52, 116, i32, 752, 768},
};
constexpr LayoutEntry kTick65[] = {{0, i32, 47}, {4, 8, i32, 507, 508}, {12, 20, f64, 724, 725}};
constexpr LayoutEntry kTick66[] = {{0, i32, 47}, {4, text, 718}};
constexpr LayoutEntry kTick67[] = {{0, i32, 47}, {4, 8, i32, 507, 508}, {12, i32, 77}};
// Several positions answer to more than one id; the byte at 24, for instance, is 53, 865 and 871.
// A run pairs each position with a single id, so 47 and 48 are listed one by one here, while 49
// and 50, with no second id, can stay a run.
constexpr LayoutEntry kTick68[] = {
    {0, i32, {47, 862}}, {4, i32, {48, 933}}, {8, i32, {51, 934}}, {12, i32, {52, 860}},
    {16, 20, i32, 49, 50}, {24, i8, {53, 865, 871}}, {25, i32, {66, 861}}, {29, i8, 734},
};
constexpr LayoutEntry kTick69[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, 20, i32, 49, 50}, {24, i8, 53}, {25, i32, 167},
    {29, i8, 197}, {30, i32, 198}, {34, i32, 874},
};
// Type 49 with 875 and 876 appended at 56, which leaves the earlier offsets as they were.
constexpr LayoutEntry kTick70[] = {
    {0, i32, 47}, {4, 44, i32, 507, 517}, {48, i32, 533}, {52, i32, 518}, {56, 60, i32, 875, 876},
};
// Fifty f64 values, 12 + 49 * 8 = 404. Header type 27 gives the same ids starting at 65.
constexpr LayoutEntry kTick71[] = {{0, i32, 47}, {4, 8, i32, 507, 508}, {12, 404, f64, 879, 928}};
constexpr LayoutEntry kTick72[] = {{0, i32, 47}, {4, i32, 66}};
// Four f64 values follow field 510, and 511 to 514 are absent, so 515 is at 52 instead of 36 as in
// type 49.
constexpr LayoutEntry kTick73[] = {
    {0, i32, 47}, {4, 16, i32, 507, 510}, {20, 44, f64, 929, 932}, {52, i32, 515},
    {56, 60, i32, 517, 518},
};
// Differs from type 73 as type 50 does from type 49: the i8 715 stands in place of 518, here at
// 60.
constexpr LayoutEntry kTick74[] = {
    {0, i32, 47}, {4, 16, i32, 507, 510}, {20, 44, f64, 929, 932}, {52, i32, 515}, {56, i32, 517},
    {60, i8, 715},
};
constexpr LayoutEntry kTick75[] = {
    {0, i32, 47}, {4, f64, 556}, {12, i32, 51}, {16, 24, i32, 704, 706},
};
constexpr LayoutEntry kTick76[] = {
    {0, 4, i32, 47, 48}, {8, 12, i32, 51, 52}, {16, 20, i32, 49, 50}, {24, i8, 53}, {25, i32, 167},
    {29, i32, 942},
};
// Fields 559 and 721 lie between 508 and 509, so the run 507 to 510 of type 73 has to be split.
constexpr LayoutEntry kTick77[] = {
    {0, i32, 47}, {4, 8, i32, 507, 508}, {12, f64, 559}, {20, i32, 721}, {24, 28, i32, 509, 510},
    {32, i32, 948},
};
constexpr LayoutEntry kTick78[] = {{0, i32, 47}, {4, f64, 976}};

// Fields the predicates deny although the reader gives them, and fields
// they name that the reader does not give (720 is no field of any record).
constexpr FieldSpan kTick9Added[] = {97};
// kTick24 has no text entry, so field 67 is accepted with no bytes behind it; type 11 is one that
// stores it.
constexpr FieldSpan kTick24Added[] = {67};
// Denials go by id, not by position: the value at 12 is refused as 52 but accepted as 220.
constexpr FieldSpan kTick34Denied[] = {47, 48, 51, 52, 224};
// Field 150, stored just before 149 at 24, stays accepted.
constexpr FieldSpan kTick36Denied[] = {149};
// These are the two fields type 39 reads after the same first sixteen bytes. Type 40's layout ends
// there, so its reader has nothing for them.
constexpr FieldSpan kTick40Added[] = {53, 98};
// Field 181 is read at 124 all the same. Type 61 reads it at 40 and accepts it.
constexpr FieldSpan kTick55Denied[] = {181};
constexpr FieldSpan kTick55Added[] = {720};
// The ids that share a position in kTick68 all stay accepted; 734, alone at 29, is the exception.
constexpr FieldSpan kTick68Denied[] = {734};

// After the type number come the denied fields, then the added ones, with kNoFields where there
// are none. Swapping the two lists would still name valid spans but turn the exceptions round. One
// layout follows, as ticks have no base to read first.
constexpr std::array<RecordTypeEntry, kTickTypeCount + 1> kTickTypes = {{
    {},
    EntryOf<RecordType<1, kNoFields, kNoFields, kTick1>>(),
    EntryOf<RecordType<2, kNoFields, kNoFields, kTick2>>(),
    EntryOf<RecordType<3, kNoFields, kNoFields, kTick3>>(),
    EntryOf<RecordType<4, kNoFields, kNoFields, kTick4>>(),
    EntryOf<RecordType<5, kNoFields, kNoFields, kTick5>>(),
    EntryOf<RecordType<6, kNoFields, kNoFields, kTick6>>(),
    EntryOf<RecordType<7, kNoFields, kNoFields, kTick7>>(),
    EntryOf<RecordType<8, kNoFields, kNoFields, kTick8>>(),
    EntryOf<RecordType<9, kNoFields, kTick9Added, kTick9>>(),
    EntryOf<RecordType<10, kNoFields, kNoFields, kTick10>>(),
    EntryOf<RecordType<11, kNoFields, kNoFields, kTick11>>(),
    EntryOf<RecordType<12, kNoFields, kNoFields, kTick12>>(),
    EntryOf<RecordType<13, kNoFields, kNoFields, kTick13>>(),
    EntryOf<RecordType<14, kNoFields, kNoFields, kTick14>>(),
    EntryOf<RecordType<15, kNoFields, kNoFields, kTick15>>(),
    EntryOf<RecordType<16, kNoFields, kNoFields, kTick16>>(),
    EntryOf<RecordType<17, kNoFields, kNoFields, kTick17>>(),
    EntryOf<RecordType<18, kNoFields, kNoFields, kTick18>>(),
    EntryOf<RecordType<19, kNoFields, kNoFields, kTick19>>(),
    EntryOf<RecordType<20, kNoFields, kNoFields, kTick20>>(),
    EntryOf<RecordType<21, kNoFields, kNoFields, kTick21>>(),
    EntryOf<RecordType<22, kNoFields, kNoFields, kTick22>>(),
    EntryOf<RecordType<23, kNoFields, kNoFields, kTick23>>(),
    EntryOf<RecordType<24, kNoFields, kTick24Added, kTick24>>(),
    EntryOf<RecordType<25, kNoFields, kNoFields, kTick25>>(),
    EntryOf<RecordType<26, kNoFields, kNoFields, kTick26>>(),
    EntryOf<RecordType<27, kNoFields, kNoFields, kTick27>>(),
    EntryOf<RecordType<28, kNoFields, kNoFields, kTick28>>(),
    EntryOf<RecordType<29, kNoFields, kNoFields, kTick29>>(),
    EntryOf<RecordType<30, kNoFields, kNoFields, kTick30>>(),
    EntryOf<RecordType<31, kNoFields, kNoFields, kTick31>>(),
    EntryOf<RecordType<32, kNoFields, kNoFields, kTick32>>(),
    EntryOf<RecordType<33, kNoFields, kNoFields, kTick33>>(),
    EntryOf<RecordType<34, kTick34Denied, kNoFields, kTick34>>(),
    EntryOf<RecordType<35, kNoFields, kNoFields, kTick35>>(),
    EntryOf<RecordType<36, kTick36Denied, kNoFields, kTick36>>(),
    EntryOf<RecordType<37, kNoFields, kNoFields, kTick37>>(),
    EntryOf<RecordType<38, kNoFields, kNoFields, kTick38>>(),
    EntryOf<RecordType<39, kNoFields, kNoFields, kTick39>>(),
    EntryOf<RecordType<40, kNoFields, kTick40Added, kTick40>>(),
    EntryOf<RecordType<41, kNoFields, kNoFields, kTick41>>(),
    EntryOf<RecordType<42, kNoFields, kNoFields, kTick42>>(),
    EntryOf<RecordType<43, kNoFields, kNoFields, kTick43>>(),
    EntryOf<RecordType<44, kNoFields, kNoFields, kTick44>>(),
    EntryOf<RecordType<45, kNoFields, kNoFields, kTick45>>(),
    EntryOf<RecordType<46, kNoFields, kNoFields, kTick46>>(),
    EntryOf<RecordType<47, kNoFields, kNoFields, kTick47>>(),
    EntryOf<RecordType<48, kNoFields, kNoFields, kTick48>>(),
    EntryOf<RecordType<49, kNoFields, kNoFields, kTick49>>(),
    EntryOf<RecordType<50, kNoFields, kNoFields, kTick50>>(),
    EntryOf<RecordType<51, kNoFields, kNoFields, kTick51>>(),
    EntryOf<RecordType<52, kNoFields, kNoFields, kTick52>>(),
    EntryOf<RecordType<53, kNoFields, kNoFields, kTick53>>(),
    EntryOf<RecordType<54, kNoFields, kNoFields, kTick54>>(),
    EntryOf<RecordType<55, kTick55Denied, kTick55Added, kTick55>>(),
    EntryOf<RecordType<56, kNoFields, kNoFields, kTick56>>(),
    EntryOf<RecordType<57, kNoFields, kNoFields, kTick57>>(),
    EntryOf<RecordType<58, kNoFields, kNoFields, kTick58>>(),
    EntryOf<RecordType<59, kNoFields, kNoFields, kTick59>>(),
    EntryOf<RecordType<60, kNoFields, kNoFields, kTick60>>(),
    EntryOf<RecordType<61, kNoFields, kNoFields, kTick61>>(),
    EntryOf<RecordType<62, kNoFields, kNoFields, kTick62>>(),
    EntryOf<RecordType<63, kNoFields, kNoFields, kTick63>>(),
    EntryOf<RecordType<64, kNoFields, kNoFields, kTick64>>(),
    EntryOf<RecordType<65, kNoFields, kNoFields, kTick65>>(),
    EntryOf<RecordType<66, kNoFields, kNoFields, kTick66>>(),
    EntryOf<RecordType<67, kNoFields, kNoFields, kTick67>>(),
    EntryOf<RecordType<68, kTick68Denied, kNoFields, kTick68>>(),
    EntryOf<RecordType<69, kNoFields, kNoFields, kTick69>>(),
    EntryOf<RecordType<70, kNoFields, kNoFields, kTick70>>(),
    EntryOf<RecordType<71, kNoFields, kNoFields, kTick71>>(),
    EntryOf<RecordType<72, kNoFields, kNoFields, kTick72>>(),
    EntryOf<RecordType<73, kNoFields, kNoFields, kTick73>>(),
    EntryOf<RecordType<74, kNoFields, kNoFields, kTick74>>(),
    EntryOf<RecordType<75, kNoFields, kNoFields, kTick75>>(),
    EntryOf<RecordType<76, kNoFields, kNoFields, kTick76>>(),
    EntryOf<RecordType<77, kNoFields, kNoFields, kTick77>>(),
    EntryOf<RecordType<78, kNoFields, kNoFields, kTick78>>(),
}};
// Guards the link between a type number and its slot, which the lookup by type depends on. With 78
// similar lines, a misplaced one is hard to spot by eye.
static_assert(NumberedInOrder(kTickTypes));

}  // namespace

// Slot 0 comes from the empty entry and belongs to no tick type, so a type number indexes the
// array without subtracting one.
constinit const std::array<RecordReader, kTickTypeCount + 1> s_pfnTickReader =
    ReadersOf(kTickTypes);
// A caller that needs a value and not just the predicate's answer must allow for the exceptions:
// type 40 accepts 53 although its reader does not set it.
constinit const std::array<FieldPredicate, kTickTypeCount + 1> s_pfnTickHasField =
    PredicatesOf(kTickTypes);

// Rows come from the layout entries, so they show what the reader gives, not what the predicate
// accepts. The range of type is not checked at this point.
std::span<const LayoutRow> TickLayout(int type) { return RowsOf(kTickTypes, type); }

}  // namespace zustock::detail
