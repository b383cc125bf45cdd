#pragma once
// The live page's files (tools/web/), compiled into the program so that no
// request ever reads a file.
#include <cstddef>
#include <vector>

namespace zustock::tool {

struct WebAsset {
  const char* name;   // "index.html", "app.js", ...
  const char* type;   // its content type
  const char* text;
  size_t size;
};

const std::vector<WebAsset>& WebAssets();

}  // namespace zustock::tool
