# cmake -P CheckTextIndex.cmake -DINDEX_HEADER=<text_index.h> -DTEXTS=<texts_en.txt> -DSTAMP=<file>
# Fails when a name of src/common/text_index.h points at an index that texts_en.txt lacks (the
# program would show a blank) or when two names share an index (the one name per entry that
# keeps a caption from being changed in one place and not the other). Run by the build before
# the text library, on every change of either file; written as a script so that the cross
# build runs it with the host's CMake.
cmake_minimum_required(VERSION 3.16)

foreach(variable INDEX_HEADER TEXTS STAMP)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "CheckTextIndex.cmake: ${variable} is not set")
    endif()
endforeach()

file(READ "${TEXTS}" english)
string(REGEX MATCHALL "(^|\n)[0-9]+\t" english_entries "${english}")
foreach(entry IN LISTS english_entries)
    string(STRIP "${entry}" index)
    set(english_${index} TRUE)
endforeach()

file(READ "${INDEX_HEADER}" header)
# A namespace's names are reported with it, so that BrokerText::Connected and
# MonitorText::Connected stay apart.
string(REGEX MATCHALL "namespace [A-Za-z0-9_]+ [{]|} // namespace|constexpr int [A-Za-z0-9_]+ =[ \t\r\n]+[0-9]+;"
       tokens "${header}")
set(scope "")
set(failures "")
set(count 0)
foreach(token IN LISTS tokens)
    if(token MATCHES "^namespace ([A-Za-z0-9_]+)")
        set(scope "${CMAKE_MATCH_1}::")
    elseif(token STREQUAL "} // namespace")
        set(scope "")
    elseif(token MATCHES "^constexpr int ([A-Za-z0-9_]+) =[ \t\r\n]+([0-9]+)")
        set(name "${scope}${CMAKE_MATCH_1}")
        set(index "${CMAKE_MATCH_2}")
        math(EXPR count "${count} + 1")
        if(NOT english_${index})
            string(APPEND failures "\n  ${name} = ${index}: no such entry in texts_en.txt")
        endif()
        if(DEFINED name_of_${index})
            string(APPEND failures "\n  ${name} = ${index}: the index of ${name_of_${index}} too")
        else()
            set(name_of_${index} "${name}")
        endif()
    endif()
endforeach()

if(count EQUAL 0)
    string(APPEND failures "\n  no index constants found")
endif()
if(failures)
    message(FATAL_ERROR "${INDEX_HEADER}:${failures}")
endif()
file(WRITE "${STAMP}" "${count} text indexes checked\n")
