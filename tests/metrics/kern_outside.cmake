# The character information and the kerning run against fontTools, FreeType and
# ots-sanitize on the DejaVu, Liberation and Latin Modern fonts.
add_executable(sarnet_kern_probe ${CMAKE_CURRENT_SOURCE_DIR}/kern_probe.cpp)
target_link_libraries(sarnet_kern_probe PRIVATE Sarnet Freetype::Freetype)
set(_kern_check ${CMAKE_CURRENT_SOURCE_DIR}/check_kerning.py)
set(_lm /usr/share/texmf/fonts/type1/public/lm)
foreach(_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
              /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf)
  get_filename_component(_name ${_font} NAME_WE)
  foreach(_mode charinfo-tt kern)
    add_test(NAME sarnet_${_mode}_outside_${_name}
             COMMAND /usr/bin/python3 ${_kern_check} ${_mode} $<TARGET_FILE:sarnet_kern_probe> ${_font})
    set_tests_properties(sarnet_${_mode}_outside_${_name} PROPERTIES LABELS outside TIMEOUT 600)
  endforeach()
endforeach()
add_test(NAME sarnet_kana_outside_DejaVuSans
         COMMAND /usr/bin/python3 ${_kern_check} kana $<TARGET_FILE:sarnet_kern_probe>
                 /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_test(NAME sarnet_kern-t1_outside_lmr10
         COMMAND /usr/bin/python3 ${_kern_check} kern-t1 $<TARGET_FILE:sarnet_kern_probe> ${_lm}/lmr10.pfb
                 /usr/share/texmf/fonts/afm/public/lm/lmr10.afm ${CMAKE_SOURCE_DIR}/conversion/data/korrinotf.cha)
set_tests_properties(sarnet_kana_outside_DejaVuSans sarnet_kern-t1_outside_lmr10 PROPERTIES LABELS outside TIMEOUT 600)
foreach(_first 0 23 46 69)
  add_test(NAME sarnet_charinfo-t1_outside_${_first}
           COMMAND /usr/bin/python3 ${_kern_check} charinfo-t1 $<TARGET_FILE:sarnet_kern_probe>
                   ${CMAKE_SOURCE_DIR}/conversion/data/korrinotf.cha ${_lm} ${_first} 23)
  set_tests_properties(sarnet_charinfo-t1_outside_${_first} PROPERTIES LABELS outside TIMEOUT 900)
endforeach()
