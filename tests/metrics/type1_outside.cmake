# The Type 1 sources against fontTools, t1utils, FreeType and Ghostscript on the Latin
# Modern fonts, in shards of 23 fonts (every second font of a shard; every font with
# KORRIN_FULL_FONTS=1).

add_executable(sarnet_probe ${CMAKE_CURRENT_SOURCE_DIR}/type1_probe.cpp)
target_link_libraries(sarnet_probe PRIVATE Sarnet Freetype::Freetype)
set(_lm /usr/share/texmf/fonts/type1/public/lm)
foreach(_first 0 23 46 69)
  add_test(NAME sarnet_type1_outside_${_first}
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/check_type1_sources.py
                   $<TARGET_FILE:sarnet_probe> ${_lm} ${_first} 23)
  set_tests_properties(sarnet_type1_outside_${_first} PROPERTIES LABELS outside TIMEOUT 900)
endforeach()

# The glyph loaders against fontTools: every glyph of the DejaVu and Liberation fonts,
# every charstring of four Latin Modern fonts.
add_executable(sarnet_glyph_probe ${CMAKE_CURRENT_SOURCE_DIR}/glyph_probe.cpp)
target_link_libraries(sarnet_glyph_probe PRIVATE Sarnet)
foreach(_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
              /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
              /usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf
              ${_lm}/lmr10.pfb ${_lm}/lmri10.pfb ${_lm}/lmss10.pfb ${_lm}/lmtt10.pfb)
  get_filename_component(_name ${_font} NAME_WE)
  add_test(NAME sarnet_glyphs_outside_${_name}
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/check_glyph_outlines.py
                   $<TARGET_FILE:sarnet_glyph_probe> ${_font})
  set_tests_properties(sarnet_glyphs_outside_${_name} PROPERTIES LABELS outside TIMEOUT 600)
endforeach()
