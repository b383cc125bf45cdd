// The built-in tick-size table, resource ("TEXTFILE", 1001): the fallback
// when the data engine serves no table. A Max of -1 is an open top band.
#include "zustock/platform/Resource.h"

namespace zustock::detail {
namespace {

// Embeds a fixed XML table of price steps per Type and publishes it by static registration at
// load, so ZuFindResource can hand out these bytes without a file or parsing here. In this data a
// Spread with a non-zero Step has no Rule children, while Step="0" means the step comes from its
// Rules. Rules run upward and each Min equals the preceding Max: Type 4 uses step 1 from 0 to
// 5000, then 5 from 5000 up. Keep bands gapless and each Type unique when editing. The XML
// declaration must follow the opening parenthesis directly, because XML allows nothing before it.
constexpr char kDefaultSpreadTable[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<Result Expires="20210529-070000">
  <SpreadTable>
    <Spread Type="510" DP="0" Step="1" Base="0" />
    <Spread Type="102" DP="3" Step="0" Base="0">
      <Rule Min="500" Max="9999875" Step="125" />
    </Spread>
    <Spread Type="51" DP="1" Step="250" Base="0" />
    <Spread Type="17" DP="1" Step="0" Base="0">
      <Rule Min="0" Max="200" Step="2" />
      <Rule Min="200" Max="1000" Step="10" />
      <Rule Min="1000" Max="10000" Step="20" />
      <Rule Min="10000" Max="20000" Step="100" />
      <Rule Min="20000" Max="-1" Step="200" />
    </Spread>
    <Spread Type="14" DP="2" Step="0" Base="0">
      <Rule Min="0" Max="200" Step="2" />
      <Rule Min="200" Max="1000" Step="10" />
      <Rule Min="1000" Max="10000" Step="20" />
      <Rule Min="10000" Max="20000" Step="100" />
      <Rule Min="20000" Max="-1" Step="200" />
    </Spread>
    <Spread Type="11" DP="3" Step="10" Base="0" />
    <Spread Type="8" DP="2" Step="10" Base="0" />
    <Spread Type="56" DP="2" Step="25" Base="0" />
    <Spread Type="5" DP="2" Step="100" Base="0" />
    <Spread Type="53" DP="4" Step="25" Base="0" />
    <Spread Type="2" DP="2" Step="0" Base="0">
      <Rule Min="0" Max="500" Step="1" />
      <Rule Min="500" Max="1000" Step="5" />
      <Rule Min="1000" Max="5000" Step="10" />
      <Rule Min="5000" Max="10000" Step="50" />
      <Rule Min="10000" Max="50000" Step="100" />
      <Rule Min="50000" Max="-1" Step="500" />
    </Spread>
    <Spread Type="101" DP="3" Step="0" Base="0">
      <Rule Min="10" Max="250" Step="1" />
      <Rule Min="250" Max="500" Step="5" />
      <Rule Min="500" Max="10000" Step="10" />
      <Rule Min="10000" Max="20000" Step="20" />
      <Rule Min="20000" Max="100000" Step="50" />
      <Rule Min="100000" Max="200000" Step="100" />
      <Rule Min="200000" Max="500000" Step="200" />
      <Rule Min="500000" Max="1000000" Step="500" />
      <Rule Min="1000000" Max="2000000" Step="1000" />
      <Rule Min="2000000" Max="5000000" Step="2000" />
      <Rule Min="5000000" Max="9995000" Step="5000" />
    </Spread>
    <Spread Type="16" DP="1" Step="5" Base="0" />
    <Spread Type="13" DP="3" Step="0" Base="0">
      <Rule Min="0" Max="500" Step="5" />
      <Rule Min="500" Max="2500" Step="25" />
      <Rule Min="2500" Max="25000" Step="50" />
      <Rule Min="25000" Max="50000" Step="250" />
      <Rule Min="50000" Max="-1" Step="500" />
    </Spread>
    <Spread Type="10" DP="3" Step="0" Base="0">
      <Rule Min="0" Max="5000" Step="10" />
      <Rule Min="5000" Max="15000" Step="50" />
      <Rule Min="15000" Max="50000" Step="100" />
      <Rule Min="50000" Max="150000" Step="500" />
      <Rule Min="150000" Max="1000000" Step="1000" />
      <Rule Min="1000000" Max="-1" Step="5000" />
    </Spread>
    <Spread Type="211" DP="4" Step="1" Base="0" />
    <Spread Type="7" DP="2" Step="5" Base="0" />
    <Spread Type="55" DP="3" Step="25" Base="0" />
    <Spread Type="4" DP="2" Step="0" Base="0">
      <Rule Min="0" Max="5000" Step="1" />
      <Rule Min="5000" Max="-1" Step="5" />
    </Spread>
    <Spread Type="103" DP="3" Step="0" Base="0">
      <Rule Min="500" Max="9999950" Step="50" />
    </Spread>
    <Spread Type="52" DP="4" Step="25" Base="0" />
    <Spread Type="1" DP="2" Step="0" Base="0">
      <Rule Min="0" Max="1000" Step="1" />
      <Rule Min="1000" Max="5000" Step="5" />
      <Rule Min="5000" Max="10000" Step="10" />
      <Rule Min="10000" Max="50000" Step="50" />
      <Rule Min="50000" Max="100000" Step="100" />
      <Rule Min="100000" Max="-1" Step="500" />
    </Spread>
    <Spread Type="15" DP="1" Step="50" Base="0" />
    <Spread Type="12" DP="3" Step="5" Base="0" />
    <Spread Type="9" DP="1" Step="0" Base="0">
      <Rule Min="0" Max="100" Step="1" />
      <Rule Min="100" Max="500" Step="5" />
      <Rule Min="500" Max="5000" Step="10" />
      <Rule Min="5000" Max="10000" Step="50" />
      <Rule Min="10000" Max="-1" Step="100" />
    </Spread>
    <Spread Type="57" DP="6" Step="25" Base="0" />
    <Spread Type="6" DP="2" Step="20" Base="0" />
    <Spread Type="105" DP="3" Step="0" Base="0">
      <Rule Min="10" Max="1000" Step="1" />
      <Rule Min="1000" Max="5000" Step="2" />
      <Rule Min="5000" Max="10000" Step="5" />
      <Rule Min="10000" Max="20000" Step="10" />
      <Rule Min="20000" Max="100000" Step="20" />
      <Rule Min="100000" Max="200000" Step="50" />
      <Rule Min="200000" Max="500000" Step="100" />
      <Rule Min="500000" Max="1000000" Step="200" />
      <Rule Min="1000000" Max="2000000" Step="500" />
      <Rule Min="2000000" Max="9999000" Step="1000" />
    </Spread>
    <Spread Type="54" DP="5" Step="125" Base="0" />
    <Spread Type="3" DP="2" Step="0" Base="0">
      <Rule Min="0" Max="15000" Step="5" />
      <Rule Min="15000" Max="100000" Step="100" />
      <Rule Min="100000" Max="-1" Step="500" />
    </Spread>
  </SpreadTable>
</Result>
)xml";

// The constructor runs during static initialisation, and the text is constant-initialised, so it
// is complete by then whatever the order of source files. The array has static storage, which
// meets the registrar's rule that the data outlive the library. The size leaves out the
// terminating zero, so a reader gets exactly the XML bytes. It relies on kDefaultSpreadTable being
// an array: as a const char* on a 64-bit build, sizeof would give 8 and the size would be 7.
// Another registration under the same type and id would compete with this one, with the later
// winning, and initialisation order between source files is not fixed.
const ZuResourceRegistrar kDefaultSpreadTableResource("TEXTFILE", 1001, kDefaultSpreadTable,
                                                      sizeof kDefaultSpreadTable - 1);

}  // namespace
}  // namespace zustock::detail
