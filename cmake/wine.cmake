# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

# Cross-built for Windows on Linux, the tests run under Wine: CTest starts
# every test executable through the script configured here, which gives it
# a Wine prefix of the build's own and finds Qt's and MinGW's DLLs for it.
# Every prefix of the build is made from one template (tools/wine_prefix.py),
# which shares the DLLs Wine copies into each and costs a few MB a prefix.
set(VANTREL_WINE_TEMPLATE ${PROJECT_BINARY_DIR}/wine-template)
set(VANTREL_WINE_PREFIX_TOOL ${PROJECT_SOURCE_DIR}/tools/wine_prefix.py)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(WINE wine REQUIRED)
    get_filename_component(vantrel_qt_bin ${Qt6_DIR}/../../../bin ABSOLUTE)
    set(VANTREL_WINEPATH "${vantrel_qt_bin};/usr/lib/gcc/x86_64-w64-mingw32/12-posix;/usr/x86_64-w64-mingw32/lib")
    set(VANTREL_WINEPREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
endif()
