# cmake -DCHECK=<cmake/CheckLibraryLinks.cmake> -DWORK=<folder> -P test_library_links_check.cmake
# The build's check of the libraries' links against their includes, on small source trees:
# what it must take and what it must stop.
foreach(variable CHECK WORK)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

# A tree of three libraries: base (links nothing of ours), middle (links base) and top (links
# middle and base). `top_links` and `top_source` vary; `expected` is "" when the check must
# pass, else a piece of the failure it must report.
function(expect name top_links top_source expected)
    set(root "${WORK}/tree")
    file(REMOVE_RECURSE "${root}")
    file(WRITE "${root}/src/base/CMakeLists.txt"
         "# the base (no links of ours)\nqs_library(base SOURCES base.cpp base.h LINKS Qt6::Core)\n")
    file(WRITE "${root}/src/base/base.h" "#pragma once\n")
    file(WRITE "${root}/src/base/base.cpp" "#include \"base/base.h\"\n")
    file(WRITE "${root}/src/middle/CMakeLists.txt"
         "qs_library(middle\n    SOURCES\n        # a comment (with parentheses)\n        middle.cpp\n    LINKS qs_base)\n")
    file(WRITE "${root}/src/middle/middle.cpp" "#include \"middle/middle.h\"\n#include \"base/base.h\"\n")
    file(WRITE "${root}/src/top/CMakeLists.txt" "qs_library(top SOURCES top.cpp LINKS ${top_links})\n")
    file(WRITE "${root}/src/top/top.cpp" "${top_source}")
    # The windows link the whole core: left out.
    file(WRITE "${root}/src/windows/CMakeLists.txt" "qs_library(windows SOURCES w.cpp LINKS qs_core Qt6::Widgets)\n")
    file(WRITE "${root}/src/windows/w.cpp" "#include \"top/top.h\"\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${root} -P "${CHECK}"
                    RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
    if(expected STREQUAL "")
        if(NOT result EQUAL 0)
            message(SEND_ERROR "${name}: refused a good tree:\n${error}")
        endif()
    else()
        string(FIND "${error}" "${expected}" at)
        if(result EQUAL 0 OR at EQUAL -1)
            message(SEND_ERROR "${name}: expected a failure with \"${expected}\", got ${result}:\n${error}")
        endif()
    endif()
endfunction()

expect("each link included, each include linked" "qs_middle qs_base Qt6::Core"
       "#include \"middle/middle.h\"\n#  include \"base/base.h\"\n#include <QString>\n#include \"top/own.h\"\n" "")
expect("a link no file includes" "qs_middle qs_base"
       "#include \"middle/middle.h\"\n"
       "qs_top links qs_base, but none of its files includes base/")
expect("an include of a library seen only through another's links" "qs_middle"
       "#include \"middle/middle.h\"\n#include \"base/base.h\"\n"
       "src/top/top.cpp includes base/, but qs_top does not link qs_base")
expect("a commented-out include does not count" "qs_middle qs_base"
       "#include \"middle/middle.h\"\n// #include \"base/base.h\"\n"
       "qs_top links qs_base, but none of its files includes base/")
