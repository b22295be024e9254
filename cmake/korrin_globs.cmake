# korrin_glob_library(<target> <dir> DEPS ...): a static library of every .cpp in <dir>
# and its subfolders (a large library groups its sources by engine), made only when the
# folder has sources. The folder's own private headers are found from every subfolder.
function(korrin_glob_library target dir)
  cmake_parse_arguments(K "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    korrin_library(${target} SOURCES ${srcs} DEPS ${K_DEPS})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  endif()
endfunction()

# korrin_glob_tests(<prefix> <target> DEPS ...): test_<prefix> from every <prefix>_*.cpp
# of the current folder, when the target exists. Sources named <prefix>_outside_*.cpp
# (tests on real fonts and outside tools) go into test_<prefix>_outside instead, with the
# label "outside" and the real-glyph fixture (korrin_real_glyphs_fixture).
function(korrin_glob_tests prefix target)
  cmake_parse_arguments(K "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}_*.cpp)
  file(GLOB outside CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}_outside_*.cpp)
  if(outside)
    list(REMOVE_ITEM srcs ${outside})
  endif()
  if(srcs AND TARGET ${target})
    korrin_test(test_${prefix} SOURCES ${srcs} DEPS ${target} ${K_DEPS})
  endif()
  if(outside AND TARGET ${target})
    korrin_real_glyphs_fixture()
    korrin_test(test_${prefix}_outside SOURCES ${outside} DEPS ${target} ${K_DEPS}
                LABELS outside FIXTURES real_glyphs)
  endif()
endfunction()

# Includes every .cmake file of the current folder (extra tests such as the scripts
# that check our output with outside tools).
macro(korrin_include_extras)
  file(GLOB _extras CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(_f ${_extras})
    include(${_f})
  endforeach()
endmacro()

# korrin_glob_executables(<kind> DEPS ...): one fuzzer (kind fuzz) or benchmark (kind
# bench) per <kind>_*.cpp of the current folder, linked with the listed targets that exist.
function(korrin_glob_executables kind)
  cmake_parse_arguments(K "" "" "DEPS" ${ARGN})
  set(deps)
  foreach(d ${K_DEPS})
    if(TARGET ${d})
      list(APPEND deps ${d})
    endif()
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${kind}_*.cpp)
  foreach(src ${srcs})
    get_filename_component(name ${src} NAME_WE)
    if(kind STREQUAL "fuzz")
      korrin_fuzzer(${name} SOURCES ${src} DEPS ${deps})
    else()
      korrin_bench(${name} SOURCES ${src} DEPS ${deps})
    endif()
  endforeach()
endfunction()

# korrin_probe_check(<test> PROBE <program> [SOURCE <cpp>] SCRIPT <py> [ARGS ...]
#                    [TIMEOUT <seconds>]): the check script <py>, run with /usr/bin/python3
# on the probe program and ARGS, as CTest test <test> with the label "outside" (timeout
# 900 s unless given). With SOURCE the probe program is built from <cpp> first, linked
# with the outline libraries and with tests/support on its include path.
function(korrin_probe_check test)
  cmake_parse_arguments(K "" "PROBE;SOURCE;SCRIPT;TIMEOUT" "ARGS" ${ARGN})
  if(K_SOURCE)
    add_executable(${K_PROBE} ${K_SOURCE})
    target_link_libraries(${K_PROBE} PRIVATE Mirvale Corvex Kerbol Jorrel Heptal)
    target_include_directories(${K_PROBE} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  endif()
  if(NOT K_TIMEOUT)
    set(K_TIMEOUT 900)
  endif()
  add_test(NAME ${test}
           COMMAND /usr/bin/python3 ${K_SCRIPT} $<TARGET_FILE:${K_PROBE}> ${K_ARGS})
  set_tests_properties(${test} PROPERTIES LABELS outside TIMEOUT ${K_TIMEOUT})
endfunction()

# korrin_road_tools(<var>): what the roads that drive a program on a display need: the
# display server (KORRIN_XVFB) and, in <var>, the python that runs them (KORRIN_PYTHON
# from the environment, else the system's, which has python-xlib and PIL).
macro(korrin_road_tools var)
  find_program(KORRIN_XVFB Xvfb)
  set(${var} "$ENV{KORRIN_PYTHON}")
  if(NOT ${var})
    set(${var} /usr/bin/python3)
  endif()
endmacro()

# korrin_first_click_road(<test> <program target> <title> <button>): the program started on
# an Xvfb display with its splash window over its main window; one click on the visible
# button (the desktop's own input) must end it (tests/support/first_click_road.py).
function(korrin_first_click_road test target title button)
  korrin_road_tools(_py)
  if(KORRIN_XVFB AND TARGET ${target})
    add_test(NAME ${test}
             COMMAND ${_py} ${CMAKE_SOURCE_DIR}/tests/support/first_click_road.py
                     --program $<TARGET_FILE:${target}> --title ${title} --button ${button}
                     --prefix ${test} --out ${CMAKE_BINARY_DIR}/road_output)
    set_tests_properties(${test} PROPERTIES LABELS "outside;gui" TIMEOUT 300 SKIP_RETURN_CODE 77)
  endif()
endfunction()
