# The letters (general categories Lu, Ll, Lt, Lm, Lo) and decimal digits (Nd) of the Unicode
# character database, as sorted ranges in a C++ source: what form files may use in names.
# The database comes from Debian's unicode-data package; DUNMERE_UNICODE_DATA names another
# copy of DerivedGeneralCategory.txt.
set(DUNMERE_UNICODE_DATA /usr/share/unicode/extracted/DerivedGeneralCategory.txt
    CACHE FILEPATH "The Unicode character database's DerivedGeneralCategory.txt")

# Ranges of the given categories, each "FIRST LAST" in decimal, sorted and merged.
function(_dunmere_unicode_ranges lines categories out)
  set(padded)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([0-9A-F]+)(\\.\\.([0-9A-F]+))? *; ([A-Za-z]+) ")
      continue()
    endif()
    list(FIND categories "${CMAKE_MATCH_4}" at)
    if(at LESS 0)
      continue()
    endif()
    set(last "${CMAKE_MATCH_3}")
    if(last STREQUAL "")
      set(last "${CMAKE_MATCH_1}")
    endif()
    math(EXPR first "0x${CMAKE_MATCH_1}")
    math(EXPR last "0x${last}")
    # Seven digits, so that sorting the text sorts the numbers.
    string(LENGTH "${first}" length)
    math(EXPR zeros "7 - ${length}")
    string(REPEAT "0" ${zeros} pad)
    list(APPEND padded "${pad}${first}:${last}")
  endforeach()
  list(SORT padded)
  set(merged)
  set(runFirst -1)
  set(runLast -2)
  foreach(range IN LISTS padded)
    string(REPLACE ":" ";" pair "${range}")
    list(GET pair 0 first)
    list(GET pair 1 last)
    math(EXPR first "${first}")  # drops the padding
    math(EXPR next "${runLast} + 1")
    if(first LESS_EQUAL next)
      if(last GREATER runLast)
        set(runLast ${last})
      endif()
    else()
      if(runFirst GREATER_EQUAL 0)
        list(APPEND merged "{${runFirst}, ${runLast}}")
      endif()
      set(runFirst ${first})
      set(runLast ${last})
    endif()
  endforeach()
  if(runFirst GREATER_EQUAL 0)
    list(APPEND merged "{${runFirst}, ${runLast}}")
  endif()
  set(${out} "${merged}" PARENT_SCOPE)
endfunction()

# Writes OUTPUT, a source defining the tables that framework/vcl/LettersAndDigits.h declares.
function(dunmere_letters_and_digits output)
  if(NOT EXISTS "${DUNMERE_UNICODE_DATA}")
    message(FATAL_ERROR "${DUNMERE_UNICODE_DATA} is missing: install Debian's unicode-data "
                        "package (scripts/install-deps.sh does), or set DUNMERE_UNICODE_DATA")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${DUNMERE_UNICODE_DATA}")
  file(STRINGS "${DUNMERE_UNICODE_DATA}" lines REGEX "^[0-9A-F]")
  file(STRINGS "${DUNMERE_UNICODE_DATA}" version LIMIT_COUNT 1)
  string(REGEX REPLACE "^# *" "" version "${version}")
  _dunmere_unicode_ranges("${lines}" "Lu;Ll;Lt;Lm;Lo" letters)
  _dunmere_unicode_ranges("${lines}" "Nd" digits)
  list(LENGTH letters letterCount)
  list(LENGTH digits digitCount)
  if(letterCount LESS 100 OR digitCount LESS 10)
    message(FATAL_ERROR "${DUNMERE_UNICODE_DATA} holds too few letters or digits to be the "
                        "Unicode character database")
  endif()
  list(JOIN letters ",\n    " letterText)
  list(JOIN digits ",\n    " digitText)
  set(text "// Made by cmake/LettersAndDigits.cmake from ${version}: do not edit.
#include <framework/vcl/LettersAndDigits.h>

namespace platform::vcl::unicode {

const CharacterRange kLetters[] = {
    ${letterText}};
const std::size_t kLetterRanges = sizeof kLetters / sizeof kLetters[0];

const CharacterRange kDigits[] = {
    ${digitText}};
const std::size_t kDigitRanges = sizeof kDigits / sizeof kDigits[0];

}  // namespace platform::vcl::unicode
")
  # Written only when it changes, so that a new configure rebuilds nothing.
  file(CONFIGURE OUTPUT "${output}" CONTENT "${text}" @ONLY)
endfunction()
