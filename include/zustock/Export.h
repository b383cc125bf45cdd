#pragma once
// Symbols of the shared library are hidden unless marked with ZUSTOCK_API.
#define ZUSTOCK_API __attribute__((visibility("default")))
#define VQPROXY_API __attribute__((visibility("default")))
#define ZUSTOCK_DATASET_API __attribute__((visibility("default")))
