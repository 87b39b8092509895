# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

# The Garamond faces go into a binary as Qt resources under :/fonts, since
# the result text is laid out for them: EB Garamond (Debian's
# fonts-ebgaramond) with its lining figures made the default digits, derived
# by resources/lining_figures.py.
set(VANTREL_EBGARAMOND_DIR /usr/share/fonts/opentype/ebgaramond CACHE PATH
    "Folder holding EB Garamond's EBGaramond12-Regular.otf and EBGaramond12-Bold.otf")
find_file(EBGARAMOND_REGULAR EBGaramond12-Regular.otf PATHS ${VANTREL_EBGARAMOND_DIR}
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(EBGARAMOND_BOLD EBGaramond12-Bold.otf PATHS ${VANTREL_EBGARAMOND_DIR}
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The build's Python, which derives the faces with fontTools
# (python3-fonttools): the first python3 on PATH that has it, unless
# Python3_EXECUTABLE names one.
function(vantrel_python_has_fonttools result candidate)
    execute_process(COMMAND ${candidate} -c "import fontTools"
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()
find_program(Python3_EXECUTABLE NAMES python3 VALIDATOR vantrel_python_has_fonttools
             DOC "The build's Python, with fontTools (python3-fonttools)")
if(NOT Python3_EXECUTABLE)
    message(FATAL_ERROR "No python3 with fontTools (python3-fonttools; tools/setup installs it)")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(vantrel_add_garamond target)
    set(script ${PROJECT_SOURCE_DIR}/resources/lining_figures.py)
    set(fonts ${CMAKE_CURRENT_BINARY_DIR}/fonts)
    set(regular ${fonts}/VantrelGaramond-Regular.otf)
    set(bold ${fonts}/VantrelGaramond-Bold.otf)
    add_custom_command(
        OUTPUT ${regular} ${bold}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
        COMMAND ${Python3_EXECUTABLE} ${script} ${EBGARAMOND_REGULAR} ${EBGARAMOND_BOLD}
                ${regular} ${bold}
        DEPENDS ${script} ${EBGARAMOND_REGULAR} ${EBGARAMOND_BOLD}
        COMMENT "Deriving the Garamond faces with lining figures"
        VERBATIM)
    qt_add_resources(${target} fonts PREFIX /fonts BASE ${fonts} FILES ${regular} ${bold})
endfunction()
