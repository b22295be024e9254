# The exported run against fontTools, FreeType, ots-sanitize, Ghostscript, t1utils and
# TeX's tftopl on the DejaVu, Liberation and Latin Modern fonts.
add_executable(sarnet_run_probe ${CMAKE_CURRENT_SOURCE_DIR}/run_probe.cpp)
target_link_libraries(sarnet_run_probe PRIVATE Sarnet Freetype::Freetype)
target_include_directories(sarnet_run_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
set(_run_check ${CMAKE_CURRENT_SOURCE_DIR}/check_run.py)
foreach(_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
              /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf)
  get_filename_component(_name ${_font} NAME_WE)
  add_test(NAME sarnet_run_tt_outside_${_name}
           COMMAND /usr/bin/python3 ${_run_check} tt $<TARGET_FILE:sarnet_run_probe> ${_font})
  set_tests_properties(sarnet_run_tt_outside_${_name} PROPERTIES LABELS outside TIMEOUT 600)
endforeach()
foreach(_mode t1 ttc matrix)
  add_test(NAME sarnet_run_${_mode}_outside
           COMMAND /usr/bin/python3 ${_run_check} ${_mode} $<TARGET_FILE:sarnet_run_probe>
                   ${CMAKE_SOURCE_DIR}/conversion/data/korrinotf.cha)
  set_tests_properties(sarnet_run_${_mode}_outside PROPERTIES LABELS outside TIMEOUT 600)
endforeach()
# DejaVu Sans as QK glyphs from the real-glyph fixture.
korrin_real_glyphs_fixture()
add_test(NAME sarnet_run_qi_outside
         COMMAND /usr/bin/python3 ${_run_check} qi $<TARGET_FILE:sarnet_run_probe>
                 ${CMAKE_BINARY_DIR}/real_glyphs/DejaVuSans.qkg)
set_tests_properties(sarnet_run_qi_outside PROPERTIES LABELS outside TIMEOUT 600 FIXTURES_REQUIRED real_glyphs)
