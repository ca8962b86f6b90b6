# The Debian package, made by CPack's DEB generator from the install rules: the two
# programs, their man pages, the desktop entry, the icons and the AppStream data under
# /usr, with what Debian asks of every package beside them (the copyright file, the
# Debian changelog, the lintian overrides). scripts/package.sh builds it; by hand:
#   cmake --build build --target package
set(quorvex_pkg_source ${PROJECT_SOURCE_DIR}/packaging)
set(quorvex_pkg_build ${PROJECT_BINARY_DIR}/packaging)
set(quorvex_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quorvex)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${quorvex_pkg_source}/changelog)

# The maintainer is the project, not a person. .invalid (RFC 2606) is a name that can
# never be delivered to somebody else by mistake.
set(quorvex_maintainer "Quorvex developers <team@quorvex.invalid>")

# The package's version is the changelog's newest entry: the project's version and a
# Debian revision, which counts the packagings of one release.
file(STRINGS ${quorvex_pkg_source}/changelog quorvex_changelog_top LIMIT_COUNT 1)
if(NOT quorvex_changelog_top MATCHES "^quorvex \\(([^-]+)-([0-9]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: the first line is not \"quorvex (VERSION-REVISION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog: its newest entry is ${CMAKE_MATCH_1}, the project "
                      "is ${PROJECT_VERSION}; add an entry for ${PROJECT_VERSION}")
endif()
set(quorvex_debian_revision ${CMAKE_MATCH_2})

# The copyright file in Debian's machine-readable format, made from LICENSE so that the
# licence is written down once. Debian's name for the MIT licence in this wording is
# "Expat".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE quorvex_license)
if(NOT quorvex_license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line")
endif()
set(quorvex_copyright ${CMAKE_MATCH_1})
string(FIND "${quorvex_license}" "Permission is hereby granted" quorvex_license_start)
string(SUBSTRING "${quorvex_license}" ${quorvex_license_start} -1 quorvex_license)
string(STRIP "${quorvex_license}" quorvex_license)
# A field's continuation lines start with a space; an empty line is written " .".
string(REPLACE "\n\n" "\n.\n" quorvex_license "${quorvex_license}")
string(REPLACE "\n" "\n " quorvex_license " ${quorvex_license}")
configure_file(${quorvex_pkg_source}/copyright.in ${quorvex_pkg_build}/copyright @ONLY)

# -9n: the most compression, as Debian wants it, and the same bytes every build.
add_custom_command(OUTPUT ${quorvex_pkg_build}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${quorvex_pkg_source}/changelog ${quorvex_pkg_build}/changelog.Debian
  COMMAND ${QUORVEX_GZIP} -9 -n -f ${quorvex_pkg_build}/changelog.Debian
  DEPENDS ${quorvex_pkg_source}/changelog
  VERBATIM)
add_custom_target(quorvex_debian_changelog ALL DEPENDS ${quorvex_pkg_build}/changelog.Debian.gz)

# Debian's own files go into the packages only: cmake --install leaves them out. Each
# package has its own copy under its own name.
install(FILES ${quorvex_pkg_build}/copyright ${quorvex_pkg_build}/changelog.Debian.gz
  DESTINATION ${quorvex_doc_dir} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${quorvex_pkg_source}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quorvex
  COMPONENT debian EXCLUDE_FROM_ALL)
set(quorvex_python_package OFF)
if(TARGET quorvex_python)
  set(quorvex_python_package ON)
  # The same override, for the same first changelog entry, under the module's name.
  file(READ ${quorvex_pkg_source}/lintian-overrides quorvex_overrides)
  string(REPLACE "quorvex:" "python3-quorvex:" quorvex_overrides "${quorvex_overrides}")
  string(REPLACE "doc/quorvex/" "doc/python3-quorvex/" quorvex_overrides "${quorvex_overrides}")
  file(WRITE ${quorvex_pkg_build}/python3-quorvex.lintian-overrides "${quorvex_overrides}")
  install(FILES ${quorvex_pkg_build}/copyright ${quorvex_pkg_build}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-quorvex COMPONENT python_debian EXCLUDE_FROM_ALL)
  install(FILES ${quorvex_pkg_build}/python3-quorvex.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME python3-quorvex
    COMPONENT python_debian EXCLUDE_FROM_ALL)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VENDOR "the Quorvex developers")
set(CPACK_PACKAGE_CONTACT "${quorvex_maintainer}")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The package quorvex holds both programs: the install rules without a component, and
# Debian's files. The package python3-quorvex holds the Python module (component python)
# with Debian's files under its name.
set(CPACK_INSTALL_CMAKE_PROJECTS ${PROJECT_BINARY_DIR} ${PROJECT_NAME} ALL /)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_COMPONENT_UNSPECIFIED_GROUP quorvex)
set(CPACK_COMPONENT_DEBIAN_GROUP quorvex)
set(CPACK_DEBIAN_QUORVEX_PACKAGE_NAME quorvex)
if(quorvex_python_package)
  list(APPEND CPACK_COMPONENTS_ALL python python_debian)
  set(CPACK_COMPONENT_PYTHON_GROUP python3_quorvex)
  set(CPACK_COMPONENT_PYTHON_DEBIAN_GROUP python3_quorvex)
  set(CPACK_DEBIAN_PYTHON3_QUORVEX_PACKAGE_NAME python3-quorvex)
  set(CPACK_DEBIAN_PYTHON3_QUORVEX_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON3_QUORVEX_PACKAGE_SOURCE quorvex)
  # The module is built for one version of Python 3 (its file name says which); numpy
  # for every call, scipy only for system_matrix and as_linear_operator.
  math(EXPR quorvex_python_next "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON3_QUORVEX_PACKAGE_DEPENDS
    "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${quorvex_python_next}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON3_QUORVEX_PACKAGE_RECOMMENDS python3-scipy)
  # quorvex.dask shares a projector's views out over a Dask cluster.
  set(CPACK_DEBIAN_PYTHON3_QUORVEX_PACKAGE_SUGGESTS "python3-dask, python3-distributed")
  string(CONCAT CPACK_DEBIAN_PYTHON3_QUORVEX_DESCRIPTION
    "exact rays, voxel paths and projector of Quorvex for Python\n"
    "The Python 3 module quorvex gives the numbers of Quorvex as numpy arrays:\n"
    "where each line of a bundle of rays crosses a cube, the picture, each\n"
    "line's exact path through a voxel grid over the cube, the system matrix as\n"
    "a scipy sparse matrix, and a matrix-free projector with forward and back\n"
    "products that uses every core and gives the same bits on any of them.")
endif()

# Each package's description whole, its summary first: CPack would put one summary,
# CPACK_PACKAGE_DESCRIPTION_SUMMARY, at the head of every package's, so that is left to
# CPack's default, which it never puts there. The lines as they appear in the package:
# at most 80 columns, "." for an empty one.
string(CONCAT CPACK_DEBIAN_QUORVEX_DESCRIPTION
  "rays meeting a cube, drawn in perspective\n"
  "Quorvex shows how a bundle of straight rays meets a box. A cube, a focal\n"
  "point and an n x n grid of rays cast from it are drawn as a wireframe in\n"
  "perspective; where the line of a ray crosses the cube, the chord between\n"
  "the two crossings is drawn thick and red. Ten sliders swing the focal point\n"
  "and the grid around the cube, set the focal distance and the grid, and turn\n"
  "the camera; two check boxes switch the rays and the chords.\n"
  ".\n"
  "The package holds the window, quorvex, and quorvex-render, which draws the\n"
  "same picture into a PNG file, or as a trace of its drawing calls, without a\n"
  "window.")

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${quorvex_maintainer}")
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${quorvex_debian_revision})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries are found by dpkg-shlibdeps; no tool can find a font. The captions are
# set in DejaVu Sans Condensed, the labels in DejaVu Sans, whose file both programs read.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

# Where the package lands, for its tests: the name CPack gives it on this machine.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE quorvex_deb_arch
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(QUORVEX_DEB_FILE
  ${CPACK_PACKAGE_DIRECTORY}/quorvex_${PROJECT_VERSION}-${quorvex_debian_revision}_${quorvex_deb_arch}.deb)
