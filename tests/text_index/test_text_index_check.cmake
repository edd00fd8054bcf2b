# cmake -DCHECK=<cmake/CheckTextIndex.cmake> -DWORK=<folder> -P test_text_index_check.cmake
# The build's check of text_index.h on small headers: what it must take and what it must stop.
foreach(variable CHECK WORK)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/texts_en.txt" "0\t\"Begin\"\n1\t\"Step 1\"\n17\t\"Update\"\n1800\t\"Test\"\n1801\t\"Hint\"\n")

# name: the case; header: the header's text; expected: "" when it must pass, else a piece of
# the failure it must report.
function(expect name header expected)
    file(WRITE "${WORK}/text_index.h" "${header}")
    file(REMOVE "${WORK}/checked")
    execute_process(COMMAND "${CMAKE_COMMAND}" -DINDEX_HEADER=${WORK}/text_index.h
                            -DTEXTS=${WORK}/texts_en.txt -DSTAMP=${WORK}/checked -P "${CHECK}"
                    RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
    if(expected STREQUAL "")
        if(NOT result EQUAL 0 OR NOT EXISTS "${WORK}/checked")
            message(SEND_ERROR "${name}: refused a good header:\n${error}")
        endif()
    else()
        string(FIND "${error}" "${expected}" at)
        if(result EQUAL 0 OR EXISTS "${WORK}/checked" OR at EQUAL -1)
            message(SEND_ERROR "${name}: expected a failure with \"${expected}\", got ${result}:\n${error}")
        endif()
    endif()
endfunction()

expect("good, a value on the next line, the same name in two namespaces"
       "constexpr int TextBegin = 0; // \"Begin\"\nconstexpr int TextUpdate =\n    17;\nnamespace A {\nconstexpr int Hint = 1800;\n} // namespace A\nnamespace B {\nconstexpr int Hint = 1801;\n} // namespace B\n"
       "")
expect("an index texts_en.txt lacks"
       "constexpr int TextBegin = 0;\nconstexpr int TextGone =\n    2;\n"
       "TextGone = 2: no such entry")
expect("two names of one index"
       "constexpr int TextBegin = 0;\nconstexpr int TextStart = 0;\n"
       "TextStart = 0: the index of TextBegin too")
expect("a namespace's name sharing an index with a plain one"
       "constexpr int TextTest = 1800;\nnamespace BrokerText {\nconstexpr int Button = 1800;\n} // namespace BrokerText\n"
       "BrokerText::Button = 1800: the index of TextTest too")
expect("no constants at all" "#pragma once\n" "no index constants found")
