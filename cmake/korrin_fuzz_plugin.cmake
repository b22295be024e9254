# korrin_check_compare_hooks(<var>): builds the pass plugin that takes the fuzzer's
# comparison hooks off the sanitizers' own checks (plugins/check_compare_hooks.cpp) and
# sets <var> to its path, or to "" where it cannot be built or loaded by this compiler
# (the fuzz build then keeps every hook, only slower). Built when the tree is configured,
# since every compile of the suite's code loads it; the configure step runs again when its
# source changes.
function(korrin_check_compare_hooks var)
  set(${var} "" PARENT_SCOPE)
  set(src ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/plugins/check_compare_hooks.cpp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
  string(REGEX MATCH "^[0-9]+" major "${CMAKE_CXX_COMPILER_VERSION}")
  find_program(KORRIN_LLVM_CONFIG NAMES llvm-config-${major} llvm-config)
  if(NOT KORRIN_LLVM_CONFIG)
    message(STATUS "Fuzz build: no llvm-config, the sanitizer checks keep their comparison hooks")
    return()
  endif()
  execute_process(COMMAND ${KORRIN_LLVM_CONFIG} --version OUTPUT_VARIABLE llvm_version
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${KORRIN_LLVM_CONFIG} --cxxflags OUTPUT_VARIABLE llvm_flags
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX MATCH "^[0-9]+" llvm_major "${llvm_version}")
  if(NOT llvm_major STREQUAL major)
    message(STATUS "Fuzz build: LLVM ${llvm_version} is not the compiler's, the sanitizer checks keep their comparison hooks")
    return()
  endif()
  separate_arguments(llvm_flags UNIX_COMMAND "${llvm_flags}")
  set(dir ${CMAKE_BINARY_DIR}/plugins)
  set(plugin ${dir}/check_compare_hooks.so)
  file(MAKE_DIRECTORY ${dir})
  if(NOT EXISTS ${plugin} OR ${src} IS_NEWER_THAN ${plugin})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -shared -fPIC -O2 ${llvm_flags} -o ${plugin} ${src}
                    RESULT_VARIABLE built ERROR_VARIABLE errors)
    if(NOT built EQUAL 0)
      file(REMOVE ${plugin})
      message(STATUS "Fuzz build: the comparison-hook plugin does not build, the sanitizer checks keep their hooks:\n${errors}")
      return()
    endif()
  endif()
  # It must load and leave the compiler working with the fuzz build's options.
  file(WRITE ${dir}/probe.cpp "int probe(const int* a, int i) { return a[i] > 3; }\n")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -O1 -fsanitize=fuzzer-no-link,address,undefined
                          -fpass-plugin=${plugin} -c -o ${dir}/probe.o ${dir}/probe.cpp
                  RESULT_VARIABLE loaded ERROR_VARIABLE errors)
  if(NOT loaded EQUAL 0)
    message(STATUS "Fuzz build: the comparison-hook plugin does not load, the sanitizer checks keep their hooks:\n${errors}")
    return()
  endif()
  set(${var} ${plugin} PARENT_SCOPE)
endfunction()
