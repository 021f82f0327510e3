# tav_factory_rows(<header> <dictionary>): writes, from the factory's golden
# table, a C++ table of every accepted (name, signature) pair for the factory
# target and a libFuzzer dictionary of the operation names and type letters.
function(tav_factory_rows header dictionary)
  set(golden ${PROJECT_SOURCE_DIR}/tests/opcore/FactoryTable.golden)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${golden})
  file(STRINGS ${golden} lines REGEX "^[a-z]")
  set(rows "")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^[^ ]+ ([^ ]+) ([^ ]+)" row "${line}")
    string(APPEND rows "    {\"${CMAKE_MATCH_1}\", \"${CMAKE_MATCH_2}\"},\n")
    list(APPEND names ${CMAKE_MATCH_1})
  endforeach()
  list(REMOVE_DUPLICATES names)
  file(CONFIGURE OUTPUT ${header} CONTENT
"// Generated from tests/opcore/FactoryTable.golden: every combination the factory accepts.
#pragma once

#include <array>

namespace Tarvano::Fuzz {

struct FactoryRow {
  const char* name;
  const char* signature;
};

inline constexpr FactoryRow kFactoryRows[] = {
${rows}};

}  // namespace Tarvano::Fuzz
" @ONLY)
  set(entries "")
  foreach(name IN LISTS names)
    string(APPEND entries "\"${name}\"\n")
  endforeach()
  foreach(letter B W L Q b w l q F f D d)
    string(APPEND entries "\"${letter}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${dictionary} CONTENT "${entries}" @ONLY)
endfunction()
