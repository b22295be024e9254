# The valgrind road: the shipped program, built without the sanitizers (valgrind cannot
# run a sanitizer build) in a tree of its own inside the test tree, started on an Xvfb
# display under memcheck and driven with the desktop's own input (XTEST clicks on its
# menus, the close message a window manager sends for the close box): open a font,
# open a character editor, then File>Exit, Window>Close All windows, the editor
# window's own Close, or the main window's close box. Screenshots go to
# <build>/road_output. A few runs in CI, 20 of each road with KORRIN_FULL_GUI=1. The same
# plain tree runs the BE contour headers under memcheck.
find_program(KORRIN_VALGRIND valgrind)
korrin_road_tools(_road_py)
if(KORRIN_VALGRIND AND KORRIN_XVFB AND KORRIN_SANITIZE AND TARGET VelmoraLib)
  include(ExternalProject)
  set(_plain ${CMAKE_BINARY_DIR}/plain)
  # As many jobs as the test tree's own (KORRIN_JOBS, or the cores): it runs beside them at
  # first, but mostly after them, the longest step of the build, which half of them left
  # to crawl on a machine of two cores.
  # The cores this process may run on (nproc follows the affinity mask a CI runner or
  # taskset sets; the host's count would oversubscribe a pinned build).
  set(_plain_jobs $ENV{KORRIN_JOBS})
  if(NOT _plain_jobs)
    execute_process(COMMAND nproc OUTPUT_VARIABLE _plain_jobs OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT _plain_jobs MATCHES "^[0-9]+$")
    cmake_host_system_information(RESULT _plain_jobs QUERY NUMBER_OF_LOGICAL_CORES)
  endif()
  if(_plain_jobs LESS 1)
    set(_plain_jobs 1)
  endif()
  # Not optimised (the time it takes to build counts, and most of what runs is the toolkit's
  # own code), with line tables for valgrind's stacks (DWARF 4: the version
  # valgrind 3.19 reads).
  ExternalProject_Add(velmora_plain
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${_plain}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O0 -g1 -gdwarf-4 -DNDEBUG"
               "-DCMAKE_C_FLAGS_RELEASE=-O0 -g1 -gdwarf-4 -DNDEBUG" -DKORRIN_TESTS=ON -DKORRIN_BENCH=OFF
               -DKORRIN_FUZZ=OFF -DKORRIN_SANITIZE=OFF -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
               -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${_plain} --target Velmora mirvale_levels_probe -j ${_plain_jobs}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)
  add_executable(make_road_font road/make_road_font.cpp)
  target_link_libraries(make_road_font PRIVATE VelmoraLib GTest::gtest)
  target_include_directories(make_road_font PRIVATE ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(make_road_font PRIVATE KORRIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             KORRIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(make_road_font velmora_plain)
  korrin_real_glyphs_fixture()
  add_test(NAME velmora_valgrind_road
           COMMAND ${_road_py} ${CMAKE_CURRENT_SOURCE_DIR}/road/valgrind_road.py
                   --velmora ${_plain}/qk_editor/Velmora --make-font $<TARGET_FILE:make_road_font>
                   --suppressions ${CMAKE_CURRENT_SOURCE_DIR}/road/qt_fontconfig.supp
                   --out ${CMAKE_BINARY_DIR}/road_output)
  set_tests_properties(velmora_valgrind_road PROPERTIES LABELS "outside;gui" FIXTURES_REQUIRED real_glyphs
                       TIMEOUT 3600)
  # The BE contour headers under memcheck, in the same plain tree: every glyph of TeX Gyre
  # Heros through Mirvale_Fill_Contour_Header (the BE editor's painting) without a use of
  # an uninitialised word.
  set(_heros_glyphs ${CMAKE_CURRENT_BINARY_DIR}/mirvale_valgrind_heros.beg)
  add_test(NAME mirvale_headers_valgrind
           COMMAND /bin/sh -c "/usr/bin/python3 \"$1\" \"$2\" \"$3\" && \"$4\" --error-exitcode=1 --track-origins=yes -q \"$5\" \"$3\" > /dev/null"
                   mirvale_headers_valgrind ${CMAKE_SOURCE_DIR}/tests/support/make_be_glyphs.py
                   /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf ${_heros_glyphs}
                   ${KORRIN_VALGRIND} ${_plain}/tests/bezierops/mirvale_levels_probe)
  set_tests_properties(mirvale_headers_valgrind PROPERTIES LABELS outside TIMEOUT 900)
endif()
