# The Windows zip (cpack -G ZIP in build-windows/): the three command-line tools, the default word
# lists and the README's section on the tools as README.txt, in one folder named with the version.
install(TARGETS jass-check jass-highlight jass-wordlists RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/wordlists/unitsItemList.txt
              ${PROJECT_SOURCE_DIR}/wordlists/unitsInsertList.txt
        DESTINATION wordlists)

# The section runs from its heading to the next heading of its level, and gets CR LF line breaks
# for Notepad and the like. A change to the README makes CMake cut it again.
set(readme ${PROJECT_SOURCE_DIR}/README.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
file(READ ${readme} readme_text)
string(FIND "${readme_text}" "\n## Command-line tools\n" section_start)
if(section_start LESS 0)
    message(FATAL_ERROR "README.md has no section \"Command-line tools\"")
endif()
math(EXPR section_start "${section_start} + 1")
string(SUBSTRING "${readme_text}" ${section_start} -1 section)
string(FIND "${section}" "\n## " section_end)
if(section_end GREATER 0)
    math(EXPR section_end "${section_end} + 1")
    string(SUBSTRING "${section}" 0 ${section_end} section)
endif()
string(REPLACE "\n" "\r\n" section "${section}")
file(WRITE ${PROJECT_BINARY_DIR}/README.txt "${section}")
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME jass-tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME jass-tools-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# Packs the zip and checks what is in it.
add_test(NAME packaging_zip
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/check_zip.sh ${PROJECT_BINARY_DIR}
        ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
set_tests_properties(packaging_zip PROPERTIES LABELS packaging)
