# The Type 1 sources against fontTools, t1utils, FreeType and Ghostscript on the Latin
# Modern fonts, in shards of 23 fonts.
find_package(Freetype REQUIRED)
add_executable(sarnet_probe ${CMAKE_CURRENT_SOURCE_DIR}/type1_probe.cpp)
target_link_libraries(sarnet_probe PRIVATE Sarnet Freetype::Freetype)
set(_lm /usr/share/texmf/fonts/type1/public/lm)
foreach(_first 0 23 46 69)
  add_test(NAME sarnet_type1_outside_${_first}
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/check_type1_sources.py
                   $<TARGET_FILE:sarnet_probe> ${_lm} ${_first} 23)
  set_tests_properties(sarnet_type1_outside_${_first} PROPERTIES LABELS outside TIMEOUT 900)
endforeach()
