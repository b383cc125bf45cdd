#pragma once
// Bar frequencies: the host's public enum and the data engine's own.
// Both are plain enums with values 1 to 32; 0 means "no counterpart".
enum FrequencyType : int { FREQUENCY_NONE = 0 };
enum FreqType : int { FREQ_NONE = 0 };
