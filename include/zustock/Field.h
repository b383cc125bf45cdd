#pragma once
// Numeric field identifiers. DO NOT CHANGE THESE VALUES: they are embedded
// in the engine's quote and tick record formats and in the host's interface.
// Ids without a name of their own are named FIELD_ followed by the number.
// Prices are scaled by 10^m_nDecimal, ratios by 10000; "computed" fields are
// derived from other fields and carried by no record.
#include <iterator>

enum Field : int {
  FIELD_ID = 1,  // symbol id text
  FIELD_NAME = 2,  // symbol name text
  FIELD_TRADE_TIME = 3,  // quote time, seconds since 1970 (its local date is the trading date)
  FIELD_4 = 4,
  FIELD_STATUS = 5,  // status character of the quote record (8-bit)
  FIELD_REF_PRICE = 6,  // reference price
  FIELD_OPEN = 7,  // open price
  FIELD_HIGH = 8,  // high price
  FIELD_LOW = 9,  // low price
  FIELD_10 = 10, FIELD_11 = 11, FIELD_12 = 12, FIELD_13 = 13,
  FIELD_INOUT_TOTAL_1 = 14,  // the day's first in/out volume total
  FIELD_INOUT_TOTAL_2 = 15,  // the day's second in/out volume total
  FIELD_16 = 16,
  FIELD_BID_PRICE1 = 17,  // bid price, level 1
  FIELD_BID_PRICE2 = 18,  // bid price, level 2
  FIELD_BID_PRICE3 = 19,  // bid price, level 3
  FIELD_BID_PRICE4 = 20,  // bid price, level 4
  FIELD_BID_PRICE5 = 21,  // bid price, level 5
  FIELD_BID_VOLUME1 = 22,  // bid volume, level 1
  FIELD_BID_VOLUME2 = 23,  // bid volume, level 2
  FIELD_BID_VOLUME3 = 24,  // bid volume, level 3
  FIELD_BID_VOLUME4 = 25,  // bid volume, level 4
  FIELD_BID_VOLUME5 = 26,  // bid volume, level 5
  FIELD_ASK_PRICE1 = 27,  // ask price, level 1
  FIELD_ASK_PRICE2 = 28,  // ask price, level 2
  FIELD_ASK_PRICE3 = 29,  // ask price, level 3
  FIELD_ASK_PRICE4 = 30,  // ask price, level 4
  FIELD_ASK_PRICE5 = 31,  // ask price, level 5
  FIELD_ASK_VOLUME1 = 32,  // ask volume, level 1
  FIELD_ASK_VOLUME2 = 33,  // ask volume, level 2
  FIELD_ASK_VOLUME3 = 34,  // ask volume, level 3
  FIELD_ASK_VOLUME4 = 35,  // ask volume, level 4
  FIELD_ASK_VOLUME5 = 36,  // ask volume, level 5
  FIELD_OPEN_INTEREST = 37,  // open interest
  FIELD_38 = 38, FIELD_39 = 39, FIELD_40 = 40, FIELD_41 = 41, FIELD_42 = 42, FIELD_43 = 43,
  FIELD_44 = 44, FIELD_45 = 45, FIELD_46 = 46,
  FIELD_TICK_TIME = 47,  // time of a tick, seconds after midnight
  FIELD_LAST_PRICE = 48,  // last trade price
  FIELD_BEST_BID_PRICE = 49,  // best bid price
  FIELD_BEST_ASK_PRICE = 50,  // best ask price
  FIELD_TICK_VOLUME = 51,  // volume of a tick
  FIELD_VOLUME = 52,  // total volume of the day
  FIELD_TICK_INOUT = 53,  // trade side of a tick, a character
  FIELD_54 = 54, FIELD_55 = 55, FIELD_56 = 56, FIELD_57 = 57, FIELD_58 = 58, FIELD_59 = 59,
  FIELD_60 = 60, FIELD_61 = 61, FIELD_62 = 62, FIELD_63 = 63, FIELD_64 = 64, FIELD_65 = 65,
  FIELD_BASIS_DIFF = 66,  // basis difference
  FIELD_67 = 67, FIELD_68 = 68, FIELD_69 = 69, FIELD_70 = 70, FIELD_71 = 71,
  FIELD_BID_DEPTH_TOTAL = 72,  // total bid depth, in lots
  FIELD_73 = 73,
  FIELD_ASK_DEPTH_TOTAL = 74,  // total ask depth, in lots
  FIELD_75 = 75, FIELD_76 = 76, FIELD_77 = 77,
  FIELD_CHANGE = 78,  // last price minus reference price (computed)
  FIELD_CHANGE_RATIO = 79,  // change relative to the reference price (computed)
  FIELD_VOLUME_RATIO = 80,  // field 14 relative to fields 14 + 15 (computed)
  FIELD_CURRENCY = 81,  // currency text
  FIELD_82 = 82, FIELD_83 = 83, FIELD_84 = 84, FIELD_85 = 85,
  FIELD_96 = 96, FIELD_97 = 97, FIELD_98 = 98, FIELD_99 = 99, FIELD_100 = 100,
  FIELD_BEST_BID_VOLUME = 101,  // volume at the best bid
  FIELD_BEST_ASK_VOLUME = 102,  // volume at the best ask
  FIELD_103 = 103, FIELD_104 = 104, FIELD_105 = 105,
  FIELD_BID_VOLUME_TOTAL = 106,  // bid volume over the book levels (computed)
  FIELD_ASK_VOLUME_TOTAL = 107,  // ask volume over the book levels (computed)
  FIELD_108 = 108,
  FIELD_111 = 111,
  FIELD_INNER_VALUE = 114,  // intrinsic (inner) value
  FIELD_ADV_115 = 115,  // field 40 - field 42 (computed)
  FIELD_ADV_116 = 116,  // field 41 - field 43 (computed)
  FIELD_AVG_BID = 117,  // average of fields 40, 41 (computed)
  FIELD_AVG_ASK = 118,  // average of fields 42, 43 (computed)
  FIELD_ADV_119 = 119,  // average of fields 97, 98 (computed)
  FIELD_ADV_120 = 120,  // field 117 - field 118 (computed)
  FIELD_122 = 122, FIELD_123 = 123,
  FIELD_FIRST_SEG_TIME = 124,  // first trading section, seconds since 1970
  FIELD_LAST_SEG_TIME = 125,  // last trading section, seconds since 1970
  FIELD_TREND_LETTERS = 126,  // word of 2-bit groups shown as letters
  FIELD_127 = 127, FIELD_128 = 128, FIELD_129 = 129, FIELD_130 = 130, FIELD_131 = 131,
  FIELD_MARKET_VALUE = 132,  // market value
  FIELD_133 = 133, FIELD_134 = 134, FIELD_135 = 135, FIELD_136 = 136,
  FIELD_DELTA = 137,  // delta
  FIELD_GAMMA = 138,  // gamma
  FIELD_THETA = 139,  // theta
  FIELD_VEGA = 140,  // vega
  FIELD_VOLATILITY = 141,  // volatility (percent x 100)
  FIELD_IMPLIED_VOLATILITY = 142,  // implied volatility
  FIELD_THEORY_PRICE = 143,  // theoretical price
  FIELD_RHO = 144,  // rho
  FIELD_RATIO_VOL = 145,  // ratio-volume value
  FIELD_OI_PC = 146,  // open-interest put/call value
  FIELD_PROB_VOLATILITY = 147,  // probability volatility, /10000
  FIELD_PROB_VOLATILITY_IMPLY = 148,  // implied probability volatility, /10000
  FIELD_149 = 149, FIELD_150 = 150,
  FIELD_TIME_VALUE = 151,  // time value
  FIELD_152 = 152, FIELD_153 = 153, FIELD_154 = 154, FIELD_155 = 155, FIELD_156 = 156, FIELD_157 = 157,
  FIELD_158 = 158, FIELD_159 = 159, FIELD_160 = 160,
  FIELD_162 = 162,
  FIELD_DEPTH_TOTAL_DIFF = 163,  // field 72 minus field 74
  FIELD_164 = 164, FIELD_165 = 165, FIELD_166 = 166, FIELD_167 = 167,
  FIELD_TREND_LETTERS_2 = 168,  // 32-bit word of 2-bit groups, unsigned except in header type 21
  FIELD_172 = 172, FIELD_173 = 173, FIELD_174 = 174, FIELD_175 = 175,
  FIELD_LOT_SIZE = 176,  // board lot
  FIELD_177 = 177, FIELD_178 = 178,
  FIELD_STATIC_REF_PRICE = 179,  // reference price text from the stock info
  FIELD_DEPTH_TOTAL_RATIO = 180,  // depth ratio
  FIELD_181 = 181, FIELD_182 = 182, FIELD_183 = 183,
  FIELD_PRODUCT_CODE = 184,  // product code text
  FIELD_185 = 185, FIELD_186 = 186,
  FIELD_188 = 188, FIELD_189 = 189, FIELD_190 = 190, FIELD_191 = 191, FIELD_192 = 192,
  FIELD_IMPLIED_BID_PRICE = 193,  // second-source best bid price
  FIELD_IMPLIED_BID_VOLUME = 194,  // second-source best bid volume
  FIELD_IMPLIED_ASK_PRICE = 195,  // second-source best ask price
  FIELD_IMPLIED_ASK_VOLUME = 196,  // second-source best ask volume
  FIELD_197 = 197, FIELD_198 = 198,
  FIELD_INFO_DISTANCE1 = 199,  // distance from server stock-info value, 1/10000 (computed)
  FIELD_INFO_DISTANCE2 = 200,  // distance from server stock-info value, 1/10000 (computed)
  FIELD_INFO_DISTANCE3 = 201,  // distance from server stock-info value, 1/10000 (computed)
  FIELD_INFO_DISTANCE4 = 202,  // distance from server stock-info value, 1/10000 (computed)
  FIELD_INFO_DISTANCE5 = 203,  // distance from server stock-info value, 1/10000 (computed)
  FIELD_INFO_DISTANCE6 = 204,  // distance from server stock-info value, 1/10000 (computed)
  FIELD_PRICE_EARNINGS = 205,  // price-earnings ratio
  FIELD_PRICE_BOOK = 206,  // price-book ratio
  FIELD_WARRANT_TYPE_CODE = 207,  // warrant type letter
  FIELD_208 = 208,
  FIELD_EXERCISE_RATIO = 209,  // exercise ratio
  FIELD_STRIKE_PRICE = 210,  // strike price
  FIELD_211 = 211, FIELD_212 = 212,
  FIELD_MONEYNESS = 213,  // moneyness
  FIELD_INTRINSIC_VALUE = 214,  // intrinsic value per warrant
  FIELD_217 = 217,
  FIELD_UNDERLYING_VOLATILITY = 219,  // volatility text
  FIELD_220 = 220, FIELD_221 = 221, FIELD_222 = 222, FIELD_223 = 223, FIELD_224 = 224, FIELD_225 = 225,
  FIELD_226 = 226, FIELD_227 = 227, FIELD_228 = 228, FIELD_229 = 229,
  FIELD_231 = 231, FIELD_232 = 232, FIELD_233 = 233, FIELD_234 = 234, FIELD_235 = 235, FIELD_236 = 236,
  FIELD_237 = 237, FIELD_238 = 238, FIELD_239 = 239, FIELD_240 = 240, FIELD_241 = 241, FIELD_242 = 242,
  FIELD_243 = 243, FIELD_244 = 244, FIELD_245 = 245, FIELD_246 = 246, FIELD_247 = 247, FIELD_248 = 248,
  FIELD_249 = 249, FIELD_250 = 250, FIELD_251 = 251, FIELD_252 = 252,
  FIELD_REMAIN_DAYS = 254,  // days to expiry
  FIELD_255 = 255, FIELD_256 = 256, FIELD_257 = 257, FIELD_258 = 258, FIELD_259 = 259, FIELD_260 = 260,
  FIELD_INFO_VOLATILITY_1 = 261,  // volatility text
  FIELD_INFO_VOLATILITY_2 = 262,  // volatility text
  FIELD_INFO_VOLATILITY_3 = 263,  // volatility text
  FIELD_INFO_VOLATILITY_4 = 264,  // volatility text
  FIELD_EFFECTIVE_LEVERAGE = 265,  // effective gearing
  FIELD_BID_IMPLIED_VOLATILITY = 266,  // implied volatility at the bid
  FIELD_ASK_IMPLIED_VOLATILITY = 267,  // implied volatility at the ask
  FIELD_UNDERLYING_PRICE = 268,  // underlying price
  FIELD_269 = 269, FIELD_270 = 270,
  FIELD_VOL_MINUS_IV = 271,  // volatility minus implied volatility
  FIELD_MARGIN_SELL = 272,  // margin per contract for a sell (computed)
  FIELD_MARGIN_BUY = 273,  // margin per contract for a buy (computed)
  FIELD_274 = 274, FIELD_275 = 275, FIELD_276 = 276, FIELD_277 = 277, FIELD_278 = 278, FIELD_279 = 279,
  FIELD_280 = 280, FIELD_281 = 281, FIELD_282 = 282, FIELD_283 = 283, FIELD_284 = 284, FIELD_285 = 285,
  FIELD_286 = 286, FIELD_287 = 287, FIELD_288 = 288, FIELD_289 = 289, FIELD_290 = 290, FIELD_291 = 291,
  FIELD_292 = 292, FIELD_293 = 293, FIELD_294 = 294, FIELD_295 = 295, FIELD_296 = 296, FIELD_297 = 297,
  FIELD_298 = 298, FIELD_299 = 299,
  FIELD_TURNOVER_RATE = 300,  // turnover rate
  FIELD_301 = 301, FIELD_302 = 302, FIELD_303 = 303, FIELD_304 = 304,
  FIELD_TRADE_TIME_SECTION1 = 306,  // live trading-time section, HHMMhhmm
  FIELD_TRADE_TIME_SECTION2 = 307,  // live trading-time section, HHMMhhmm
  FIELD_TRADE_TIME_SECTION3 = 308,  // live trading-time section, HHMMhhmm
  FIELD_TRADE_TIME_SECTION4 = 309,  // live trading-time section, HHMMhhmm
  FIELD_ADV_311 = 311,  // field 122 minus field 123 (computed)
  FIELD_314 = 314,
  FIELD_SPREAD_RATIO = 319,  // spread relative to the bid price (computed)
  FIELD_GAIN_PROFIT_RATE = 320,  // gain rate
  FIELD_WARRANT_INFO_PRICE = 321,  // warrant price from server stock info
  FIELD_BID_ASK_SPREAD = 322,  // ask minus bid (computed)
  FIELD_323 = 323, FIELD_324 = 324, FIELD_325 = 325, FIELD_326 = 326, FIELD_327 = 327, FIELD_328 = 328,
  FIELD_329 = 329, FIELD_330 = 330, FIELD_331 = 331, FIELD_332 = 332, FIELD_333 = 333, FIELD_334 = 334,
  FIELD_335 = 335, FIELD_336 = 336, FIELD_337 = 337, FIELD_338 = 338, FIELD_339 = 339, FIELD_340 = 340,
  FIELD_341 = 341, FIELD_342 = 342, FIELD_343 = 343, FIELD_344 = 344, FIELD_345 = 345, FIELD_346 = 346,
  FIELD_347 = 347, FIELD_348 = 348, FIELD_349 = 349, FIELD_350 = 350, FIELD_351 = 351, FIELD_352 = 352,
  FIELD_353 = 353, FIELD_354 = 354, FIELD_355 = 355, FIELD_356 = 356, FIELD_357 = 357, FIELD_358 = 358,
  FIELD_359 = 359, FIELD_360 = 360, FIELD_361 = 361, FIELD_362 = 362,
  FIELD_PREMIUM = 373,  // warrant premium
  FIELD_BREAK_EVEN = 374,  // warrant break-even
  FIELD_375 = 375, FIELD_376 = 376, FIELD_377 = 377, FIELD_378 = 378, FIELD_379 = 379, FIELD_380 = 380,
  FIELD_381 = 381, FIELD_382 = 382, FIELD_383 = 383, FIELD_384 = 384, FIELD_385 = 385, FIELD_386 = 386,
  FIELD_389 = 389, FIELD_390 = 390, FIELD_391 = 391,
  FIELD_REMAIN_DAYS_ALT = 392,  // alternative days to expiry
  FIELD_393 = 393,
  FIELD_FINANCE_RATE = 394,  // financing rate in percent
  FIELD_397 = 397, FIELD_398 = 398, FIELD_399 = 399, FIELD_400 = 400, FIELD_401 = 401, FIELD_402 = 402,
  FIELD_403 = 403, FIELD_404 = 404, FIELD_405 = 405, FIELD_406 = 406, FIELD_407 = 407, FIELD_408 = 408,
  FIELD_409 = 409, FIELD_410 = 410, FIELD_411 = 411, FIELD_412 = 412, FIELD_413 = 413, FIELD_414 = 414,
  FIELD_415 = 415, FIELD_416 = 416, FIELD_417 = 417,
  FIELD_421 = 421, FIELD_422 = 422,
  FIELD_INFO_PRICE_DISTANCE = 423,  // distance of field 321 from the underlying price
  FIELD_424 = 424, FIELD_425 = 425, FIELD_426 = 426, FIELD_427 = 427, FIELD_428 = 428, FIELD_429 = 429,
  FIELD_430 = 430, FIELD_431 = 431, FIELD_432 = 432,
  FIELD_453 = 453, FIELD_454 = 454, FIELD_455 = 455, FIELD_456 = 456, FIELD_457 = 457, FIELD_458 = 458,
  FIELD_459 = 459, FIELD_460 = 460, FIELD_461 = 461, FIELD_462 = 462, FIELD_463 = 463, FIELD_464 = 464,
  FIELD_465 = 465, FIELD_466 = 466, FIELD_467 = 467, FIELD_468 = 468, FIELD_469 = 469, FIELD_470 = 470,
  FIELD_471 = 471, FIELD_472 = 472, FIELD_473 = 473, FIELD_474 = 474, FIELD_475 = 475, FIELD_476 = 476,
  FIELD_479 = 479, FIELD_480 = 480, FIELD_481 = 481, FIELD_482 = 482, FIELD_483 = 483,
  FIELD_487 = 487, FIELD_488 = 488, FIELD_489 = 489, FIELD_490 = 490, FIELD_491 = 491, FIELD_492 = 492,
  FIELD_493 = 493, FIELD_494 = 494, FIELD_495 = 495, FIELD_496 = 496, FIELD_497 = 497, FIELD_498 = 498,
  FIELD_499 = 499, FIELD_500 = 500, FIELD_501 = 501, FIELD_502 = 502, FIELD_503 = 503, FIELD_504 = 504,
  FIELD_505 = 505, FIELD_506 = 506, FIELD_507 = 507, FIELD_508 = 508,
  FIELD_TICK_SEQ = 509,  // bar sequence number in the past-day series
  FIELD_510 = 510,
  FIELD_TICK_OPEN = 511,  // bar open
  FIELD_TICK_HIGH = 512,  // bar high
  FIELD_TICK_LOW = 513,  // bar low
  FIELD_TICK_CLOSE = 514,  // bar close
  FIELD_TICK_BAR_VOLUME = 515,  // bar volume
  FIELD_516 = 516, FIELD_517 = 517, FIELD_518 = 518,
  FIELD_520 = 520, FIELD_521 = 521, FIELD_522 = 522, FIELD_523 = 523, FIELD_524 = 524, FIELD_525 = 525,
  FIELD_526 = 526, FIELD_527 = 527, FIELD_528 = 528, FIELD_529 = 529, FIELD_530 = 530, FIELD_531 = 531,
  FIELD_532 = 532, FIELD_533 = 533, FIELD_534 = 534, FIELD_535 = 535, FIELD_536 = 536,
  FIELD_556 = 556, FIELD_557 = 557, FIELD_558 = 558, FIELD_559 = 559,
  FIELD_562 = 562, FIELD_563 = 563,
  FIELD_580 = 580,
  FIELD_590 = 590, FIELD_591 = 591,
  FIELD_620 = 620,
  FIELD_644 = 644,
  FIELD_646 = 646, FIELD_647 = 647, FIELD_648 = 648, FIELD_649 = 649, FIELD_650 = 650, FIELD_651 = 651,
  FIELD_652 = 652,
  FIELD_662 = 662, FIELD_663 = 663,
  FIELD_670 = 670, FIELD_671 = 671, FIELD_672 = 672, FIELD_673 = 673, FIELD_674 = 674, FIELD_675 = 675,
  FIELD_676 = 676, FIELD_677 = 677, FIELD_678 = 678, FIELD_679 = 679, FIELD_680 = 680, FIELD_681 = 681,
  FIELD_682 = 682, FIELD_683 = 683, FIELD_684 = 684, FIELD_685 = 685, FIELD_686 = 686, FIELD_687 = 687,
  FIELD_688 = 688, FIELD_689 = 689, FIELD_690 = 690, FIELD_691 = 691, FIELD_692 = 692, FIELD_693 = 693,
  FIELD_694 = 694, FIELD_695 = 695, FIELD_696 = 696, FIELD_697 = 697, FIELD_698 = 698, FIELD_699 = 699,
  FIELD_704 = 704, FIELD_705 = 705, FIELD_706 = 706, FIELD_707 = 707, FIELD_708 = 708, FIELD_709 = 709,
  FIELD_710 = 710,
  FIELD_714 = 714, FIELD_715 = 715, FIELD_716 = 716,
  FIELD_718 = 718,
  FIELD_721 = 721, FIELD_722 = 722, FIELD_723 = 723, FIELD_724 = 724, FIELD_725 = 725,
  FIELD_732 = 732, FIELD_733 = 733, FIELD_734 = 734,
  FIELD_747 = 747, FIELD_748 = 748, FIELD_749 = 749, FIELD_750 = 750, FIELD_751 = 751, FIELD_752 = 752,
  FIELD_753 = 753, FIELD_754 = 754, FIELD_755 = 755, FIELD_756 = 756, FIELD_757 = 757, FIELD_758 = 758,
  FIELD_759 = 759, FIELD_760 = 760, FIELD_761 = 761, FIELD_762 = 762, FIELD_763 = 763, FIELD_764 = 764,
  FIELD_765 = 765, FIELD_766 = 766, FIELD_767 = 767, FIELD_768 = 768,
  FIELD_770 = 770, FIELD_771 = 771,
  FIELD_776 = 776, FIELD_777 = 777,
  FIELD_782 = 782, FIELD_783 = 783,
  FIELD_788 = 788, FIELD_789 = 789,
  FIELD_794 = 794, FIELD_795 = 795, FIELD_796 = 796, FIELD_797 = 797, FIELD_798 = 798, FIELD_799 = 799,
  FIELD_800 = 800, FIELD_801 = 801, FIELD_802 = 802, FIELD_803 = 803, FIELD_804 = 804, FIELD_805 = 805,
  FIELD_806 = 806, FIELD_807 = 807, FIELD_808 = 808, FIELD_809 = 809, FIELD_810 = 810, FIELD_811 = 811,
  FIELD_812 = 812,
  FIELD_817 = 817, FIELD_818 = 818, FIELD_819 = 819, FIELD_820 = 820, FIELD_821 = 821, FIELD_822 = 822,
  FIELD_823 = 823,
  FIELD_826 = 826, FIELD_827 = 827, FIELD_828 = 828, FIELD_829 = 829, FIELD_830 = 830, FIELD_831 = 831,
  FIELD_832 = 832, FIELD_833 = 833, FIELD_834 = 834, FIELD_835 = 835, FIELD_836 = 836, FIELD_837 = 837,
  FIELD_838 = 838, FIELD_839 = 839, FIELD_840 = 840, FIELD_841 = 841, FIELD_842 = 842, FIELD_843 = 843,
  FIELD_844 = 844, FIELD_845 = 845, FIELD_846 = 846, FIELD_847 = 847, FIELD_848 = 848, FIELD_849 = 849,
  FIELD_850 = 850, FIELD_851 = 851, FIELD_852 = 852, FIELD_853 = 853, FIELD_854 = 854, FIELD_855 = 855,
  FIELD_856 = 856, FIELD_857 = 857,
  FIELD_SUM_832_836 = 858,  // sum of fields 832..836 (computed)
  FIELD_SUM_842_846 = 859,  // sum of fields 842..846 (computed)
  FIELD_860 = 860, FIELD_861 = 861, FIELD_862 = 862,
  FIELD_DIFF_228_850 = 863,  // difference of fields 228 and 850 (computed)
  FIELD_RATIO_228_850 = 864,  // ratio of fields 228 and 850 (computed)
  FIELD_865 = 865,
  FIELD_867 = 867, FIELD_868 = 868, FIELD_869 = 869, FIELD_870 = 870, FIELD_871 = 871, FIELD_872 = 872,
  FIELD_873 = 873, FIELD_874 = 874, FIELD_875 = 875, FIELD_876 = 876,
  FIELD_879 = 879, FIELD_880 = 880, FIELD_881 = 881, FIELD_882 = 882, FIELD_883 = 883, FIELD_884 = 884,
  FIELD_885 = 885, FIELD_886 = 886, FIELD_887 = 887, FIELD_888 = 888, FIELD_889 = 889, FIELD_890 = 890,
  FIELD_891 = 891, FIELD_892 = 892, FIELD_893 = 893, FIELD_894 = 894, FIELD_895 = 895, FIELD_896 = 896,
  FIELD_897 = 897, FIELD_898 = 898, FIELD_899 = 899, FIELD_900 = 900, FIELD_901 = 901, FIELD_902 = 902,
  FIELD_903 = 903, FIELD_904 = 904, FIELD_905 = 905, FIELD_906 = 906, FIELD_907 = 907, FIELD_908 = 908,
  FIELD_909 = 909, FIELD_910 = 910, FIELD_911 = 911, FIELD_912 = 912, FIELD_913 = 913, FIELD_914 = 914,
  FIELD_915 = 915, FIELD_916 = 916, FIELD_917 = 917, FIELD_918 = 918, FIELD_919 = 919, FIELD_920 = 920,
  FIELD_921 = 921, FIELD_922 = 922, FIELD_923 = 923, FIELD_924 = 924, FIELD_925 = 925, FIELD_926 = 926,
  FIELD_927 = 927, FIELD_928 = 928, FIELD_929 = 929, FIELD_930 = 930, FIELD_931 = 931, FIELD_932 = 932,
  FIELD_933 = 933, FIELD_934 = 934, FIELD_935 = 935, FIELD_936 = 936, FIELD_937 = 937, FIELD_938 = 938,
  FIELD_939 = 939, FIELD_940 = 940, FIELD_941 = 941, FIELD_942 = 942,
  FIELD_948 = 948,
  FIELD_960 = 960,
  FIELD_976 = 976,
  FIELD_979 = 979, FIELD_980 = 980,
  FIELD_1001 = 1001, FIELD_1002 = 1002, FIELD_1003 = 1003, FIELD_1004 = 1004,
  FIELD_3008 = 3008, FIELD_3009 = 3009, FIELD_3010 = 3010,
};

namespace zustock {

// Every field id in use, as runs of consecutive ids.
struct FieldIdRange {
  int first;
  int last;
};

inline constexpr FieldIdRange kFieldIdRanges[] = {
    {1, 85}, {96, 108}, {111, 111}, {114, 120}, {122, 160}, {162, 168}, {172, 186}, {188, 214},
    {217, 217}, {219, 229}, {231, 252}, {254, 304}, {306, 309}, {311, 311}, {314, 314}, {319, 362},
    {373, 386}, {389, 394}, {397, 417}, {421, 432}, {453, 476}, {479, 483}, {487, 518}, {520, 536},
    {556, 559}, {562, 563}, {580, 580}, {590, 591}, {620, 620}, {644, 644}, {646, 652}, {662, 663},
    {670, 699}, {704, 710}, {714, 716}, {718, 718}, {721, 725}, {732, 734}, {747, 768}, {770, 771},
    {776, 777}, {782, 783}, {788, 789}, {794, 812}, {817, 823}, {826, 865}, {867, 876}, {879, 942},
    {948, 948}, {960, 960}, {976, 976}, {979, 980}, {1001, 1004}, {3008, 3010},
};

inline constexpr int kFieldCount = 711;
inline constexpr int kMaxFieldId = 3010;

// True when id is one of the catalogue's field ids.
constexpr bool IsCatalogueField(int id) {
  for (const FieldIdRange& r : kFieldIdRanges) {
    if (id < r.first) return false;
    if (id <= r.last) return true;
  }
  return false;
}

namespace detail {
constexpr bool FieldIdRangesAscending() {
  int prev = 0;
  for (const FieldIdRange& r : kFieldIdRanges) {
    if (r.first <= prev || r.last < r.first) return false;
    prev = r.last;
  }
  return true;
}
constexpr int FieldIdRangesCount() {
  int n = 0;
  for (const FieldIdRange& r : kFieldIdRanges) n += r.last - r.first + 1;
  return n;
}
}  // namespace detail

static_assert(detail::FieldIdRangesAscending(), "field ids strictly increasing");
static_assert(detail::FieldIdRangesCount() == kFieldCount);
static_assert(kFieldIdRanges[std::size(kFieldIdRanges) - 1].last == kMaxFieldId);
static_assert(sizeof(Field) == 4);

}  // namespace zustock
