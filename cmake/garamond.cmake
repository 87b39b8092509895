# The Garamond faces go into a binary as Qt resources under :/fonts, since
# the result text is laid out for them: Debian's EB Garamond with its lining
# figures made the default digits, derived by resources/lining_figures.py.
find_file(EBGARAMOND_REGULAR EBGaramond12-Regular.otf
          PATHS /usr/share/fonts/opentype/ebgaramond NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(EBGARAMOND_BOLD EBGaramond12-Bold.otf
          PATHS /usr/share/fonts/opentype/ebgaramond NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# Debian's own Python, which has python3-fonttools.
find_program(DEBIAN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

function(vantrel_add_garamond target)
    set(script ${PROJECT_SOURCE_DIR}/resources/lining_figures.py)
    set(fonts ${CMAKE_CURRENT_BINARY_DIR}/fonts)
    set(regular ${fonts}/VantrelGaramond-Regular.otf)
    set(bold ${fonts}/VantrelGaramond-Bold.otf)
    add_custom_command(
        OUTPUT ${regular} ${bold}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
        COMMAND ${DEBIAN_PYTHON3} ${script} ${EBGARAMOND_REGULAR} ${EBGARAMOND_BOLD}
                ${regular} ${bold}
        DEPENDS ${script} ${EBGARAMOND_REGULAR} ${EBGARAMOND_BOLD}
        COMMENT "Deriving the Garamond faces with lining figures"
        VERBATIM)
    qt_add_resources(${target} fonts PREFIX /fonts BASE ${fonts} FILES ${regular} ${bold})
endfunction()
