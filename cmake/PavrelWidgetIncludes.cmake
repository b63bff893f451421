# The include half of the layer rule: no file below src/app may include a Qt Widgets header,
# in either spelling (<QTableView> or <QtWidgets/QTableView>). The link check in
# PavrelSettings.cmake cannot see a header-only use, and a second build without Qt Widgets
# costs a whole compile, so the sources are read at configure time instead.
#
# Also runs as a script, for its own test:
#   cmake -DPAVREL_QT_HEADERS=<qt include folder> -DPAVREL_SRC_ROOT=<folder> -DPAVREL_CHECK_FILES=<a;b>
#         -P PavrelWidgetIncludes.cmake

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

# Names (QWidget, qwidget.h …) that only Qt Widgets provides. QtWidgets also forwards a few
# headers that moved to Qt Gui (qaction.h, qshortcut.h …); those are allowed.
function(pavrel_widget_header_names qt_headers out)
    file(GLOB widgets RELATIVE "${qt_headers}/QtWidgets" "${qt_headers}/QtWidgets/*")
    file(GLOB others RELATIVE "${qt_headers}/QtGui" "${qt_headers}/QtGui/*")
    file(GLOB core RELATIVE "${qt_headers}/QtCore" "${qt_headers}/QtCore/*")
    list(APPEND others ${core})
    if(NOT widgets)
        message(FATAL_ERROR "Layer check: no Qt Widgets headers in ${qt_headers}/QtWidgets")
    endif()
    list(REMOVE_ITEM widgets ${others})
    set(${out} ${widgets} PARENT_SCOPE)
endfunction()

# Fails the configure step, naming every file and header, when one of the files, or a file of
# ours that they include ("data/records.h", looked up beside the file and in src_root),
# includes a widget header.
function(pavrel_check_widget_includes qt_headers src_root)
    pavrel_widget_header_names("${qt_headers}" names)
    set(queue ${ARGN})
    set(seen "")
    set(broken "")
    while(queue)
        list(POP_FRONT queue file)
        if(file IN_LIST seen OR NOT EXISTS "${file}")
            continue()
        endif()
        list(APPEND seen "${file}")
        cmake_path(GET file PARENT_PATH folder)
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS lines)
            if(line MATCHES "include[ \t]*\"([^\"]+)\"")
                set(included "${CMAKE_MATCH_1}")
                foreach(base IN ITEMS "${folder}" "${src_root}")
                    if(EXISTS "${base}/${included}")
                        cmake_path(ABSOLUTE_PATH included BASE_DIRECTORY "${base}" NORMALIZE OUTPUT_VARIABLE ours)
                        list(APPEND queue "${ours}")
                        break()
                    endif()
                endforeach()
            elseif(line MATCHES "include[ \t]*<([^>]+)>")
                set(header "${CMAKE_MATCH_1}")
                if(header MATCHES "^QtWidgets(/|$)" OR header IN_LIST names)
                    list(APPEND broken "${file} includes <${header}>")
                endif()
            endif()
        endforeach()
    endwhile()
    if(broken)
        list(JOIN broken "\n  " text)
        message(FATAL_ERROR "Layer rule broken: only src/app may use Qt Widgets\n  ${text}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    pavrel_check_widget_includes("${PAVREL_QT_HEADERS}" "${PAVREL_SRC_ROOT}" ${PAVREL_CHECK_FILES})
endif()
