# Shared compile options (standard, warnings, Qt defines, sanitizers): every target links
# pavrel_compile_options. The stored settings of the program are the module pavrel_settings_values.
add_library(pavrel_compile_options INTERFACE)
target_compile_features(pavrel_compile_options INTERFACE cxx_std_20)
target_compile_options(pavrel_compile_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
    -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align)
target_compile_definitions(pavrel_compile_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_CAST_TO_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_DISABLE_DEPRECATED_UP_TO=0x060400)
if(PAVREL_WERROR)
    target_compile_options(pavrel_compile_options INTERFACE -Werror)
endif()
if(PAVREL_SANITIZE)
    target_compile_options(pavrel_compile_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(pavrel_compile_options INTERFACE -fsanitize=address,undefined)
endif()
if(PAVREL_FUZZ)
    # Coverage for libFuzzer in every library; only the targets in tests/fuzz link its driver.
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "PAVREL_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    target_compile_options(pavrel_compile_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
        -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
    target_link_options(pavrel_compile_options INTERFACE -fsanitize=address,undefined)
endif()

# Libraries below src/app. They must never reach Qt::Widgets, directly or through another library.
set_property(GLOBAL PROPERTY PAVREL_CORE_LIBS "")

function(pavrel_core_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC pavrel_compile_options ${ARG_LIBS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    set_property(GLOBAL APPEND PROPERTY PAVREL_CORE_LIBS ${name})
endfunction()

function(_pavrel_collect_links target out)
    set(seen ${${out}})
    if(target IN_LIST seen)
        return()
    endif()
    list(APPEND seen ${target})
    if(TARGET ${target})
        get_target_property(aliased ${target} ALIASED_TARGET)
        if(aliased)
            set(target ${aliased})
        endif()
        get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(more ${target} LINK_LIBRARIES)
            if(more)
                list(APPEND libs ${more})
            endif()
        endif()
        foreach(lib IN LISTS libs)
            if(lib AND NOT lib MATCHES "^\\$<")
                _pavrel_collect_links(${lib} seen)
            endif()
        endforeach()
    endif()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/PavrelWidgetIncludes.cmake)

# The folder that holds QtCore/, QtGui/, QtWidgets/ (found through Qt Core, which every build has).
function(pavrel_qt_headers out)
    get_target_property(dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir IN LISTS dirs)
        if(dir MATCHES "^(.*)/QtCore$" AND IS_DIRECTORY "${dir}")
            set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "Layer check: Qt's include folder not found in ${dirs}")
endfunction()

# The sources a library lists (the files it includes are followed by the check).
function(_pavrel_library_files lib out)
    get_target_property(sources ${lib} SOURCES)
    get_target_property(dir ${lib} SOURCE_DIR)
    set(files "")
    foreach(src IN LISTS sources)
        if(NOT src MATCHES "^\\$<")
            cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE path)
            list(APPEND files "${path}")
        endif()
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

function(pavrel_check_layers)
    get_property(libs GLOBAL PROPERTY PAVREL_CORE_LIBS)
    set(files "")
    foreach(lib IN LISTS libs)
        _pavrel_library_files(${lib} more)
        list(APPEND files ${more})
    endforeach()
    list(REMOVE_DUPLICATES files)
    pavrel_qt_headers(qt_headers)
    pavrel_check_widget_includes("${qt_headers}" "${PROJECT_SOURCE_DIR}/src" ${files})
    foreach(lib IN LISTS libs)
        set(reached "")
        _pavrel_collect_links(${lib} reached)
        foreach(dep IN LISTS reached)
            if(dep MATCHES "Widgets")
                message(FATAL_ERROR "Layer rule broken: ${lib} reaches ${dep}; only src/app may use Qt Widgets")
            endif()
        endforeach()
    endforeach()
endfunction()

# One Qt Test executable registered with CTest, run headless.
function(pavrel_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE pavrel_compile_options Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set(env "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8")
    if(PAVREL_SANITIZE)
        # Any finding fails the test; leaks that belong to Qt and the system libraries are
        # suppressed in tests/lsan.supp, never ours. use_tls=0: GCC 12's leak checker crashes
        # ("Tracer caught signal 11") reading the dynamic TLS of the print plugin's libcups once
        # photos have been loaded too; thread-local blocks then count as leaks, and the two system
        # libraries that keep them are suppressed by name.
        list(APPEND env "ASAN_OPTIONS=detect_leaks=1"
            "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
            "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0:use_tls=0")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "${ARG_LABELS}")
endfunction()
