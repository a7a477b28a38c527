# What the About page shows of this build. Set any of these when configuring,
# e.g. -DZARVO_AUTHOR="Nick|Full Name" -DZARVO_THANKS="One;Two|Their name".
# A person is "Nickname" or "Nickname|Full name"; lists are CMake lists.
# Only src/about/AboutValues.cpp reads them, so changing one rebuilds that file alone.

set(ZARVO_PRODUCT_FAMILY "Zarvo Project" CACHE STRING "Product family, shown under the program's name")
set(ZARVO_RELEASE_STAGE "development" CACHE STRING "Release stage, shown in parentheses after the version")
# The month the build was first configured (SOURCE_DATE_EPOCH, when set, fixes it).
string(TIMESTAMP zarvo_configure_month "%B %Y" UTC)
set(ZARVO_RELEASE_MONTH "${zarvo_configure_month}" CACHE STRING "Release month, shown in square brackets after the version")
set(ZARVO_AUTHOR "The Zarvo developers" CACHE STRING "The author, listed first among the developers too")
set(ZARVO_DEVELOPERS "" CACHE STRING "The developers besides the author (a list)")
set(ZARVO_WEB_ADDRESS "https://zarvo.example.org/" CACHE STRING "Official web page, shown as a link")
set(ZARVO_FEEDBACK_ADDRESS "feedback@zarvo.example.org" CACHE STRING "Feedback e-mail address")
set(ZARVO_THANKS "GoogleTest;Google Benchmark;MinGW-w64;Wine;CMake;Ninja" CACHE STRING
    "Projects and people thanked (a list)")

# Each value becomes the inside of a C++ wide string literal; list entries are
# joined by a "\n" escape.
foreach(name ZARVO_PRODUCT_FAMILY ZARVO_RELEASE_STAGE ZARVO_RELEASE_MONTH ZARVO_AUTHOR ZARVO_DEVELOPERS
             ZARVO_WEB_ADDRESS ZARVO_FEEDBACK_ADDRESS ZARVO_THANKS)
  set(value "${${name}}")
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE ";" "\\n" value "${value}")
  set(zarvo_about_${name} "${value}")
endforeach()

set(zarvo_about_dir "${PROJECT_BINARY_DIR}/generated/about")
configure_file("${CMAKE_CURRENT_LIST_DIR}/ZarvoAboutValues.inc.in" "${zarvo_about_dir}/ZarvoAboutValues.inc" @ONLY)
set_source_files_properties("${PROJECT_SOURCE_DIR}/src/about/AboutValues.cpp" PROPERTIES
                            INCLUDE_DIRECTORIES "${zarvo_about_dir}")
