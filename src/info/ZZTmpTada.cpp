/*
 * Weak default answering 0; a strong definition replaces it at link time.
 */
#include "zustock/StockKey.h"
__attribute__((weak)) int CStockKey::IsTADataTypeSupported(TADataType, FrequencyType, int*) const { return 0; }
