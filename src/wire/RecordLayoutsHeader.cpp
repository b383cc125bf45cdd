// Quote record headers, by header type. Each entry is "offset kind field"
// or a run "a-b kind m-n" (fields m..n from byte a to byte b); offsets are
// bytes from the record's start. A type reads its base's fields first: the
// prologue P (every type but 27) and, for most types, the base layout B.
#include "wire/RecordLayouts.h"

namespace zustock::detail {
namespace {
using namespace notation;

// Prologue P: quote time, status character, fields 133 and 532.
constexpr LayoutEntry kPrologue[] = {{0, i32, 3}, {4, i8, 5}, {5, i32, 133}, {11, i32, 532}};

// Base layout B (header type 1): P plus these.
constexpr LayoutEntry kBaseLayout[] = {
    {9, i16, 4}, {15, 27, i32, 6, 9}, {31, i32, 77}, {35, 47, i32, 82, 85}, {51, i32, 126},
    {55, 75, i32, 501, 506},
};

// Own fields of header types 2..27 (7, 14, 17 and 20 have none). Field 168
// is unsigned in types 2, 15, 22 and 23 and signed in type 21.
constexpr LayoutEntry kHeader2[] = {
    {79, i8, 12}, {80, i32, 16}, {84, i32, 13}, {88, 92, i32, 10, 11}, {96, 172, i32, 17, 36},
    {176, 180, i32, 14, 15}, {184, i32, 52}, {188, i32, 70}, {192, i32, 128},
    {196, 200, i32, 149, 150}, {208, u32, 168}, {212, 216, i32, 174, 175}, {220, i32, 181},
    {224, 236, i32, 226, 229}, {240, text, 261}, {256, text, 262}, {272, text, 263},
    {288, text, 264}, {304, text, 219}, {320, 324, i32, 389, 390}, {329, 349, i32, 467, 472},
    {353, i8, 473}, {354, i32, 483}, {358, i32, 96}, {394, 410, f64, 129, 131}, {418, f64, 580},
    {426, f64, 153}, {434, f64, 162}, {442, f64, 154}, {450, f64, 274}, {458, f64, 465},
    {466, f64, 173}, {474, f64, 177}, {482, 522, f64, 427, 432}, {530, 674, f64, 275, 293},
    {682, f64, 620}, {690, f64, 188}, {698, f64, 314}, {706, 714, f64, 297, 298},
    {722, 730, f64, 303, 304}, {738, f64, 301}, {746, 762, f64, 294, 296},
    {770, 778, f64, 361, 362}, {786, f64, 562}, {794, 810, f64, 3008, 3010},
    {818, 826, f64, 492, 493}, {834, 842, f64, 499, 500}, {850, f64, 591}, {858, f64, 590},
    {866, f64, 379}, {874, f64, 381}, {882, 890, f64, 383, 384}, {898, f64, 422}, {906, f64, 321},
    {914, f64, 394}, {922, f64, 426}, {930, f64, 152}, {938, i32, 178}, {942, i32, 299},
    {946, 954, i32, 323, 325}, {958, 962, i32, 327, 328}, {966, 970, i32, 330, 331},
    {974, 978, i32, 333, 334}, {982, 994, i32, 337, 340}, {998, 1002, i32, 355, 356},
    {1006, 1022, i32, 487, 491}, {1026, 1042, i32, 494, 498}, {1046, i32, 563}, {1050, i32, 392},
    {1054, i32, 421}, {1058, 1066, i32, 358, 360}, {1070, 1078, i32, 462, 464}, {1082, i32, 474},
    {1086, text, 134}, {1186, text, 135}, {1286, text, 481}, {1293, text, 482}, {1300, text, 380},
    {1350, text, 382}, {1400, text, 385}, {1420, text, 386}, {1440, text, 475}, {1452, text, 466},
    {1456, f64, 114}, {1464, 1488, f64, 137, 140}, {1496, 1512, f64, 142, 144}, {1520, f64, 151},
    {1528, 1536, f64, 159, 160}, {1560, 1576, f64, 265, 267}, {1584, 1592, f64, 319, 320},
    {1600, f64, 461}, {1608, f64, 476}, {1616, 1624, f64, 770, 771}, {1632, 1640, f64, 776, 777},
    {1648, 1656, f64, 782, 783}, {1664, 1672, f64, 788, 789}, {1744, i8, 810}, {1777, text, 821},
    {1787, 1795, f64, 822, 823}, {1827, i8, 826}, {1828, 1920, i32, 827, 850},
    {1928, 1952, i32, 851, 857}, {1956, i32, 861}, {1960, 1972, i32, 867, 870}, {1976, i8, 872},
    {1978, f64, 976},
};
// The base's last run ends with field 506 at byte 75, four bytes wide, so own fields can start at
// 79. Here field 13 is the first, at 83, and bytes 79 to 82 go unread. Offsets are explicit, so a
// gap needs no filler entry; bytes 387 to 482, between fields 714 and 960, are skipped the same
// way.
constexpr LayoutEntry kHeader3[] = {
    {83, i32, 13}, {87, i32, 52}, {91, i32, 96}, {95, 99, i32, 124, 125}, {103, i32, 128},
    {107, 119, i32, 306, 309}, {123, text, 261}, {139, text, 262}, {155, text, 263},
    {171, text, 264}, {187, text, 219}, {203, 215, i32, 347, 350}, {219, 259, f64, 427, 432},
    {267, 283, f64, 3008, 3010}, {291, f64, 493}, {299, f64, 177}, {307, 323, i32, 487, 491},
    {327, 343, i32, 494, 498}, {347, i32, 178}, {351, f64, 66}, {359, f64, 217},
    {367, 375, f64, 159, 160}, {383, i32, 714}, {483, i32, 960},
};
// The kind belongs to the entry, not to the field id: field 66 is an f64 at 457 here, but tick
// type 7 stores it as an i32. Check both kind and offset when carrying an entry to another record.
// The i8 at 384 puts field 124 at 385, so an ordinarily aligned struct cannot be laid over these
// bytes.
constexpr LayoutEntry kHeader4[] = {
    {79, i32, 13}, {83, 87, i32, 37, 38}, {91, 95, i32, 10, 11}, {99, i32, 39},
    {103, 107, i32, 14, 15}, {111, i32, 52}, {115, 191, i32, 17, 36}, {195, 199, i32, 122, 123},
    {203, 215, i32, 40, 43}, {219, i32, 146}, {223, 235, i32, 193, 196}, {280, 356, i32, 397, 416},
    {360, 380, i32, 467, 472}, {384, i8, 473}, {385, 389, i32, 124, 125},
    {405, 445, f64, 427, 432}, {453, i32, 392}, {457, f64, 66}, {465, f64, 114},
    {473, 497, f64, 137, 140}, {505, 521, f64, 142, 144}, {529, 537, f64, 147, 148},
    {545, f64, 151}, {553, f64, 217}, {569, 585, f64, 265, 267}, {593, 601, f64, 272, 273},
    {609, 617, f64, 319, 320},
};
// Byte order is not id order. Fields 670 to 679 end at byte 796, then come 690 to 694 from 797,
// 680 to 689 from 817 and 695 to 699 from 857. One merged run would look for 680 at 797, where 690
// is stored.
constexpr LayoutEntry kHeader5[] = {
    {79, i32, 13}, {83, i32, 44}, {87, i32, 52}, {91, 95, i32, 45, 46}, {99, i32, 17},
    {103, i32, 22}, {107, i32, 27}, {111, i32, 32}, {115, 119, i32, 14, 15},
    {123, 127, i32, 149, 150}, {131, i32, 229}, {135, 147, i32, 1001, 1004},
    {151, 167, f64, 129, 131}, {175, f64, 580}, {183, f64, 153}, {191, f64, 162}, {199, f64, 154},
    {207, 215, f64, 427, 428}, {223, 367, f64, 275, 293}, {375, f64, 620}, {383, f64, 188},
    {391, f64, 314}, {399, 431, f64, 294, 298}, {439, 447, f64, 303, 304}, {455, f64, 301},
    {463, f64, 274}, {471, 495, f64, 429, 432}, {503, 511, f64, 590, 591}, {519, i32, 299},
    {523, i32, 563}, {527, 535, i32, 358, 360}, {539, i32, 462}, {543, text, 135},
    {643, text, 134}, {743, text, 481}, {750, text, 482}, {757, 793, i32, 670, 679},
    {797, 813, i32, 690, 694}, {817, 853, i32, 680, 689}, {857, 873, i32, 695, 699},
    {877, 881, i32, 979, 980},
};
// The two offsets of a run must agree with its ids and kind. Fields 427 to 432 are six f64 values,
// so the last starts at 91 + 5 * 8 = 131.
constexpr LayoutEntry kHeader6[] = {
    {79, i32, 39}, {83, 87, i32, 124, 125}, {91, 131, f64, 427, 432},
};
// Built on P without B, so own fields start at 15, right after field 532. Adding B would read
// field 6 from the bytes that hold 47 here. Bytes 9 and 10, where B finds field 4, stay unread.
constexpr LayoutEntry kHeader8[] = {{15, i32, 47}};
// Field 6 is at 15 just as in B, but 47 takes byte 19, where B reads field 7. The entry is
// therefore repeated here and B cannot be added.
constexpr LayoutEntry kHeader9[] = {{15, i32, 6}, {19, 23, i32, 47, 48}, {27, i32, 52}};
// An entry carries no length for a text, so the spacing shows the room it has: 16 bytes each from
// 87 to 166. Fields 3008 to 3010 split the run 427 to 432, with 430 ending at 206 and 431 starting
// at 231.
constexpr LayoutEntry kHeader10[] = {
    {79, i32, 13}, {83, i32, 52}, {87, text, 261}, {103, text, 262}, {119, text, 263},
    {135, text, 264}, {151, text, 219}, {167, f64, 177}, {175, 199, f64, 427, 430},
    {207, 223, f64, 3008, 3010}, {231, 239, f64, 431, 432}, {247, 255, f64, 159, 160},
};
constexpr LayoutEntry kHeader11[] = {
    {79, 91, i32, 40, 43}, {95, i32, 97}, {99, text, 219}, {115, 155, f64, 427, 432},
};
// Fields 22 and 32 are neighbours in bytes but not in ids, so they need single entries; a run
// names consecutive ids.
constexpr LayoutEntry kHeader12[] = {
    {79, i32, 13}, {83, 87, i32, 37, 38}, {91, 95, i32, 49, 50}, {99, i32, 39}, {103, i32, 52},
    {107, 111, i32, 124, 125}, {115, i32, 22}, {119, i32, 32},
};
// Matches type 12 up to field 39 at 99. Fields 14 and 15 then come in at 103, which moves 52 from
// 103 to 111 and 124, 125, 22 and 32 by the same eight bytes. Offsets are absolute, so inserting a
// field means renumbering the entries behind it.
constexpr LayoutEntry kHeader13[] = {
    {79, i32, 13}, {83, 87, i32, 37, 38}, {91, 95, i32, 49, 50}, {99, i32, 39},
    {103, 107, i32, 14, 15}, {111, i32, 52}, {115, 119, i32, 124, 125}, {123, i32, 22},
    {127, i32, 32}, {131, 171, f64, 427, 432}, {179, f64, 66}, {187, f64, 217},
};
// Up to field 219 at 307 the entries equal type 23's; at 323 they part, with f64 field 427 here
// and i32 field 1002 there. Nothing ties the arrays together, so a change meant for both must be
// made twice. Bytes 427, 435 and 443 hold fields 129, 131 and 130, an order that no run can
// express.
constexpr LayoutEntry kHeader15[] = {
    {79, i32, 16}, {83, i32, 13}, {87, 91, i32, 10, 11}, {95, 171, i32, 17, 36},
    {175, 179, i32, 14, 15}, {183, i32, 52}, {187, 191, i32, 124, 125}, {195, i32, 128},
    {199, 203, i32, 149, 150}, {211, u32, 168}, {215, i32, 181}, {227, 239, i32, 306, 309},
    {243, text, 261}, {259, text, 262}, {275, text, 263}, {291, text, 264}, {307, text, 219},
    {323, 363, f64, 427, 432}, {371, 387, f64, 3008, 3010}, {395, f64, 379}, {403, f64, 381},
    {411, 419, f64, 383, 384}, {427, f64, 129}, {435, f64, 131}, {443, f64, 130}, {451, f64, 580},
    {459, f64, 153}, {467, f64, 162}, {475, f64, 154}, {483, f64, 301}, {491, 683, f64, 274, 298},
    {691, 699, f64, 303, 304}, {707, f64, 620}, {715, f64, 188}, {723, f64, 314}, {731, i32, 178},
    {735, i32, 299}, {739, text, 135}, {839, text, 380}, {889, text, 382}, {939, text, 385},
    {959, text, 386}, {979, text, 482}, {986, text, 481},
};
// Type 9's layout plus field 76 at 31. B reads field 77 from those bytes, so this type also builds
// on P alone.
constexpr LayoutEntry kHeader16[] = {
    {15, i32, 6}, {19, 23, i32, 47, 48}, {27, i32, 52}, {31, i32, 76},
};
// The braces at 239 give fields 67 and 99 the same stored text. The next field starts four bytes
// later, at 243.
constexpr LayoutEntry kHeader18[] = {
    {79, i32, 16}, {83, i32, 13}, {87, i32, 52}, {91, i32, 96}, {95, 99, i32, 124, 125},
    {103, i32, 128}, {111, 123, i32, 306, 309}, {127, text, 261}, {143, text, 262},
    {159, text, 263}, {175, text, 264}, {191, text, 219}, {207, 219, i32, 347, 350},
    {223, i32, 47}, {227, 235, i32, 49, 51}, {239, text, {67, 99}}, {243, i32, 127},
    {247, 287, f64, 427, 432},
};
constexpr LayoutEntry kHeader19[] = {{79, i32, 13}, {83, i32, 52}, {87, 127, f64, 427, 432}};
// Two families of ids alternate in groups of five: 17 to 21, 231 to 235, 22 to 26, and so on up to
// 250. Type 4 holds 17 to 36 as one run, but that run started at 91 would read field 22 from 111,
// which holds 231 here.
constexpr LayoutEntry kHeader21[] = {
    {79, i32, 13}, {83, 87, i32, 10, 11}, {91, 107, i32, 17, 21}, {111, 127, i32, 231, 235},
    {131, 147, i32, 22, 26}, {151, 167, i32, 236, 240}, {171, 187, i32, 27, 31},
    {191, 207, i32, 241, 245}, {211, 227, i32, 32, 36}, {231, 247, i32, 246, 250},
    {251, 255, i32, 14, 15}, {259, i32, 52}, {263, i32, 128}, {267, 271, i32, 149, 150},
    {279, i32, 168}, {283, i32, 181}, {287, 291, i32, 205, 206}, {295, 299, i32, 251, 252},
    {303, 307, i32, 259, 260},
};
// Field 16 at 79 pushes the opening fields four bytes past their places in type 21, so 17 is at 95
// instead of 91. The run 275 to 293 known from type 23 has holes here: 287 lies apart at 744, and
// 288 and 292 are not given. A single run from 568 would look for 287 at 664, where 289 is stored.
constexpr LayoutEntry kHeader22[] = {
    {79, i32, 16}, {83, i32, 13}, {87, 91, i32, 10, 11}, {95, 111, i32, 17, 21},
    {115, 131, i32, 231, 235}, {135, 151, i32, 22, 26}, {155, 171, i32, 236, 240},
    {175, 191, i32, 27, 31}, {195, 211, i32, 241, 245}, {215, 231, i32, 32, 36},
    {235, 251, i32, 246, 250}, {255, 259, i32, 14, 15}, {263, i32, 52}, {267, 271, i32, 124, 125},
    {275, i32, 128}, {279, 283, i32, 149, 150}, {291, u32, 168}, {295, i32, 181},
    {299, 311, i32, 306, 309}, {315, text, 261}, {331, text, 262}, {347, text, 263},
    {363, text, 264}, {379, text, 219}, {395, 415, i32, 520, 525}, {419, i8, 526},
    {420, 436, i32, 527, 531}, {440, f64, 129}, {448, f64, 131}, {456, f64, 130}, {464, f64, 580},
    {472, f64, 153}, {480, f64, 162}, {488, f64, 154}, {496, f64, 274}, {504, 512, f64, 189, 190},
    {520, 560, f64, 427, 432}, {568, 656, f64, 275, 286}, {664, 680, f64, 289, 291},
    {688, f64, 293}, {696, f64, 620}, {704, f64, 188}, {712, f64, 314}, {720, 728, f64, 303, 304},
    {736, f64, 301}, {744, f64, 287}, {752, 776, f64, 375, 378}, {784, f64, 391}, {792, f64, 379},
    {800, f64, 381}, {808, 816, f64, 383, 384}, {824, f64, 394}, {832, i32, 178}, {836, i32, 299},
    {840, i32, 392}, {844, text, 135}, {944, text, 481}, {951, text, 191}, {954, text, 192},
    {964, text, 482}, {971, text, 380}, {1021, text, 382}, {1071, text, 385}, {1091, text, 386},
    {1111, f64, 114}, {1119, 1143, f64, 137, 140}, {1151, 1167, f64, 142, 144}, {1175, f64, 151},
    {1183, 1191, f64, 213, 214}, {1199, 1215, f64, 265, 267}, {1223, f64, 320}, {1231, f64, 461},
    {1239, f64, 476}, {1275, 1295, i32, 935, 940}, {1299, i8, 941},
};
// Fields 427 to 432 start at 363, not at 323 as in type 15, because two i32 and four f64 values
// come first: 2 * 4 + 4 * 8 = 40 bytes.
constexpr LayoutEntry kHeader23[] = {
    {79, i32, 16}, {83, i32, 13}, {87, 91, i32, 10, 11}, {95, 171, i32, 17, 36},
    {175, 179, i32, 14, 15}, {183, i32, 52}, {187, 191, i32, 124, 125}, {195, i32, 128},
    {199, 203, i32, 149, 150}, {211, u32, 168}, {215, i32, 181}, {227, 239, i32, 306, 309},
    {243, text, 261}, {259, text, 262}, {275, text, 263}, {291, text, 264}, {307, text, 219},
    {323, 327, i32, 1002, 1003}, {331, f64, 153}, {339, f64, 162}, {347, f64, 154},
    {355, f64, 274}, {363, 403, f64, 427, 432}, {411, 555, f64, 275, 293}, {563, f64, 620},
    {571, f64, 188}, {579, f64, 314}, {587, 595, f64, 297, 298}, {603, 611, f64, 303, 304},
    {619, f64, 301}, {627, f64, 379}, {635, f64, 381}, {643, 651, f64, 383, 384}, {659, text, 135},
    {759, text, 481}, {766, text, 482}, {773, text, 380}, {823, text, 382}, {873, text, 385},
    {893, text, 386}, {913, 921, f64, 732, 733},
};
constexpr LayoutEntry kHeader24[] = {{15, i32, 535}, {19, i32, 47}};
constexpr LayoutEntry kHeader25[] = {{15, i32, 535}, {19, i32, 47}, {23, 39, f64, 556, 558}};
// The first f64 starts at 15, straight after P, so an eight-byte value must be fetched without
// assuming alignment.
constexpr LayoutEntry kHeader26[] = {{15, 23, f64, 724, 725}};
// Fields 3, 5 and 133 are placed as in P, but 532 is at 9 instead of 11, as there is no field 4
// before it. Adding kPrologue would thus read 532 from the wrong bytes, and the fields this type
// has in common with B are restated at their own offsets. The closing run is fifty f64 values: 65
// + 49 * 8 = 457.
constexpr LayoutEntry kHeader27[] = {
    {0, i32, 3}, {4, i8, 5}, {5, i32, 133}, {9, i32, 532}, {13, 25, i32, 6, 9}, {29, i32, 77},
    {33, i32, 13}, {37, i32, 52}, {41, 61, i32, 501, 506}, {65, 457, f64, 879, 928},
};

// Fields the predicates deny although the reader gives them, and fields
// they name that the reader does not give. A stock key's field-validity
// check answers by the predicates, so these lists are part of what hosts
// see. Type 20's predicate denies every field.
constexpr FieldSpan kHeader2Denied[] = {
    174, 175, 181, 219, {226, 229}, {261, 264}, 770, 771, 776, 777, 782, 783, 788, 789, {826, 857},
    861, {867, 870}, 872,
};
// A bare number is a span of one field, and a braced pair gives the first and last, so this denies
// ten fields.
constexpr FieldSpan kHeader3Denied[] = {219, {261, 264}, {306, 309}, 960};
// The layout reads 40 to 43 as one run from 203, yet 41 and 43 stay accepted. A denial need not
// follow the bounds of a run.
constexpr FieldSpan kHeader4Denied[] = {40, 42, 122, 123, {397, 416}};
// One span covers thirty ids that kHeader5 reads in four runs, since denials go by id and not by
// byte order.
constexpr FieldSpan kHeader5Denied[] = {{670, 699}};
constexpr FieldSpan kHeader5Added[] = {10, 11};
constexpr FieldSpan kHeader10Denied[] = {219, {261, 264}};
constexpr FieldSpan kHeader11Denied[] = {219};
constexpr FieldSpan kHeader15Denied[] = {181, 219, {261, 264}, {306, 309}};
// Fields 67 and 99 are listed singly because span braces mean first to last. Written as a pair
// they would deny 33 ids, among them 77 and 82 to 85 from B, while the same braces in kHeader18
// name just two ids.
constexpr FieldSpan kHeader18Denied[] = {16, 67, 99, 219, {261, 264}, {306, 309}};
// These are fields that kHeader3 reads and kHeader18 does not. Field 714, for example, is at 383
// in type 3, while type 18's last value ends at 294. A yes from the predicate therefore does not
// mean that the reader has a value.
constexpr FieldSpan kHeader18Added[] = {
    66, 159, 160, 177, 178, 217, {487, 491}, {493, 498}, 714, {3008, 3010},
};
// These are the four fields of P, which is type 20's whole layout, so nothing is left to accept.
constexpr FieldSpan kHeader20Denied[] = {3, 5, 133, 532};
// Type 22 stores 14 and 15 too and accepts them, so a denial list cannot be carried over along
// with a block of layout entries.
constexpr FieldSpan kHeader21Denied[] = {14, 15, 259, 260};
constexpr FieldSpan kHeader21Added[] = {106, 107};
constexpr FieldSpan kHeader22Denied[] = {181, 219, {261, 264}, {306, 309}};
constexpr FieldSpan kHeader23Denied[] = {181, 219, {261, 264}, {306, 309}, 732, 733};

// Header types in order; the parts after the two predicate lists are read
// in turn, the base first.
constexpr std::array<RecordTypeEntry, kHeaderTypeCount + 1> kHeaderTypes = {{
    {},
    EntryOf<RecordType<1, kNoFields, kNoFields, kPrologue, kBaseLayout>>(),
    EntryOf<RecordType<2, kHeader2Denied, kNoFields, kPrologue, kBaseLayout, kHeader2>>(),
    EntryOf<RecordType<3, kHeader3Denied, kNoFields, kPrologue, kBaseLayout, kHeader3>>(),
    EntryOf<RecordType<4, kHeader4Denied, kNoFields, kPrologue, kBaseLayout, kHeader4>>(),
    EntryOf<RecordType<5, kHeader5Denied, kHeader5Added, kPrologue, kBaseLayout, kHeader5>>(),
    EntryOf<RecordType<6, kNoFields, kNoFields, kPrologue, kBaseLayout, kHeader6>>(),
    EntryOf<RecordType<7, kNoFields, kNoFields, kPrologue>>(),
    EntryOf<RecordType<8, kNoFields, kNoFields, kPrologue, kHeader8>>(),
    EntryOf<RecordType<9, kNoFields, kNoFields, kPrologue, kHeader9>>(),
    EntryOf<RecordType<10, kHeader10Denied, kNoFields, kPrologue, kBaseLayout, kHeader10>>(),
    EntryOf<RecordType<11, kHeader11Denied, kNoFields, kPrologue, kBaseLayout, kHeader11>>(),
    EntryOf<RecordType<12, kNoFields, kNoFields, kPrologue, kBaseLayout, kHeader12>>(),
    EntryOf<RecordType<13, kNoFields, kNoFields, kPrologue, kBaseLayout, kHeader13>>(),
    EntryOf<RecordType<14, kNoFields, kNoFields, kPrologue>>(),
    EntryOf<RecordType<15, kHeader15Denied, kNoFields, kPrologue, kBaseLayout, kHeader15>>(),
    EntryOf<RecordType<16, kNoFields, kNoFields, kPrologue, kHeader16>>(),
    EntryOf<RecordType<17, kNoFields, kNoFields, kPrologue>>(),
    EntryOf<RecordType<18, kHeader18Denied, kHeader18Added, kPrologue, kBaseLayout, kHeader18>>(),
    EntryOf<RecordType<19, kNoFields, kNoFields, kPrologue, kBaseLayout, kHeader19>>(),
    EntryOf<RecordType<20, kHeader20Denied, kNoFields, kPrologue>>(),
    EntryOf<RecordType<21, kHeader21Denied, kHeader21Added, kPrologue, kBaseLayout, kHeader21>>(),
    EntryOf<RecordType<22, kHeader22Denied, kNoFields, kPrologue, kBaseLayout, kHeader22>>(),
    EntryOf<RecordType<23, kHeader23Denied, kNoFields, kPrologue, kBaseLayout, kHeader23>>(),
    EntryOf<RecordType<24, kNoFields, kNoFields, kPrologue, kHeader24>>(),
    EntryOf<RecordType<25, kNoFields, kNoFields, kPrologue, kHeader25>>(),
    EntryOf<RecordType<26, kNoFields, kNoFields, kPrologue, kHeader26>>(),
    EntryOf<RecordType<27, kNoFields, kNoFields, kHeader27>>(),
}};
// The type number serves as the index, so type n must sit in slot n; the empty entry in slot 0
// lets the numbering start at 1. Two swapped lines would otherwise apply one type's offsets to
// another type's record.
static_assert(NumberedInOrder(kHeaderTypes));

}  // namespace

// Derived from kHeaderTypes, so a layout edit reaches the reader without a second table to
// maintain. With constinit the build fails unless the array is filled at compile time, which also
// makes it ready before static constructors in other files run.
constinit const std::array<RecordReader, kHeaderTypeCount + 1> s_pfnHeaderReader =
    ReadersOf(kHeaderTypes);
// Shares its indexing with the readers, but the answers can differ. For type 5, field 10 is
// accepted with no layout entry behind it, and field 670 is refused although it is read at 757.
constinit const std::array<FieldPredicate, kHeaderTypeCount + 1> s_pfnHeaderHasField =
    PredicatesOf(kHeaderTypes);

// The type is passed on unchecked: slots run from 0 to 27, and any other value is left to RowsOf.
// The span does not own its rows.
std::span<const LayoutRow> HeaderLayout(int type) { return RowsOf(kHeaderTypes, type); }

}  // namespace zustock::detail
