# The Debian package (tools/package runs it): CPack's DEB generator over the install rules of
# CMakeLists.txt. Version from the project, run-time libraries found by dpkg-shlibdeps (libpng); SDL
# is opened at run time, so it is named here, and the speech engine is recommended.
set(TALLYWHIRL_MAINTAINER "Tallywhirl developers <developers@tallywhirl.org>"
    CACHE STRING "The package's Maintainer field")

# Debian wants the manual page and the changelog compressed, the changelog in its own format.
find_program(TALLYWHIRL_GZIP gzip REQUIRED)
set(TALLYWHIRL_PACKAGE_DIR ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${TALLYWHIRL_PACKAGE_DIR}/tallywhirl.6.gz ${TALLYWHIRL_PACKAGE_DIR}/changelog.gz
  COMMAND ${TALLYWHIRL_GZIP} -9n -c ${TALLYWHIRL_PACKAGE_DIR}/tallywhirl.6 > ${TALLYWHIRL_PACKAGE_DIR}/tallywhirl.6.gz
  COMMAND ${TALLYWHIRL_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${TALLYWHIRL_PACKAGE_DIR}/changelog.gz
  DEPENDS ${TALLYWHIRL_PACKAGE_DIR}/tallywhirl.6 ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(package_files ALL DEPENDS ${TALLYWHIRL_PACKAGE_DIR}/tallywhirl.6.gz ${TALLYWHIRL_PACKAGE_DIR}/changelog.gz)
install(FILES ${TALLYWHIRL_PACKAGE_DIR}/changelog.gz packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallywhirl)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TALLYWHIRL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maths tutor for children in the first and second grades")
set(CPACK_PACKAGE_DESCRIPTION
    "A child signs in by name and picks one of four areas: counting and
patterns; adding, subtracting and multiplying; more or less, telling the
time and fractions; word problems. Short problem sets are drawn with simple
pictures, with tunes, praise and worked explanations, and the level of each
skill rises as the child gets three of four right. Up to three children
share one records file in the user's data folder; parents and teachers have
an options menu and a printable progress report.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.10)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libespeak-ng1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
