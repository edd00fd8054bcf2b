# The fonts the reports are drawn with (src/report/report_pdf.h): DejaVu Sans, its bold and
# DejaVu Sans Mono, from Debian's fonts-dejavu-core or from the folder named in QS_FONT_DIR.
# They lie beside the programs in the build (bin/fonts, as in a portable folder) and in the
# share folder once installed, each time with their licence.
set(QS_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH
    "The folder holding DejaVuSans.ttf, DejaVuSans-Bold.ttf and DejaVuSansMono.ttf")
set(QS_REPORT_FONTS)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf)
    if(NOT EXISTS ${QS_FONT_DIR}/${font})
        message(FATAL_ERROR "${QS_FONT_DIR}/${font} is missing: install fonts-dejavu-core "
                            "(scripts/install-deps.sh) or name the folder that holds it in QS_FONT_DIR")
    endif()
    list(APPEND QS_REPORT_FONTS ${QS_FONT_DIR}/${font})
endforeach()
list(APPEND QS_REPORT_FONTS ${CMAKE_CURRENT_LIST_DIR}/../packaging/fonts/LICENSE-DejaVu.txt)
