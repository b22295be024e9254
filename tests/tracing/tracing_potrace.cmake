# Real-font scans traced and compared with potrace and the source outlines (Shapely).
if(TARGET Brannoc)
  add_executable(trace_probe ${CMAKE_CURRENT_SOURCE_DIR}/trace_probe.cpp)
  target_link_libraries(trace_probe PRIVATE Brannoc Lodrix Feylon platform_gdi Freetype::Freetype)
  target_include_directories(trace_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support
                             ${CMAKE_CURRENT_SOURCE_DIR})
  set(text "ABDOPRSabdegijo08%&")
  foreach(font "synthetic;synthetic"
               "dejavu;/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
               "liberation;/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"
               "termes;/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf"
               "lmodern;/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb")
    list(GET font 0 name)
    list(GET font 1 path)
    korrin_probe_check(tracing_potrace_${name} PROBE trace_probe
                       SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/check_tracing_potrace.py
                       ARGS ${path} ${text} TIMEOUT 600)
    # Curve fidelity against the source outline, with the QK editor's parameters and a
    # fixed set (the synthetic shapes have no source outline).
    if(NOT name STREQUAL "synthetic")
      foreach(set editor fixed)
        korrin_probe_check(tracing_fidelity_${name}_${set} PROBE trace_probe
                           SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/check_tracing_fidelity.py
                           ARGS ${path} ${text} ${set} TIMEOUT 600)
      endforeach()
    endif()
  endforeach()
endif()
