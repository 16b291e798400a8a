# Whether the models library defines the winged figure's routines yet
# (DrawBody, DrawEyes, DrawHair, DrawHipFeathers). Until it does, whatever
# draws the greetings scene is left out of the build, so the rest links.
set(VELTRANE_HAVE_FIGURE_MODELS OFF)
file(GLOB _figure_model_files ${PROJECT_SOURCE_DIR}/models/*.cpp)
set(_figure_routines "")
foreach(_f ${_figure_model_files})
  file(STRINGS ${_f} _hits REGEX "^void Draw(Body|Eyes|Hair|HipFeathers)\\(\\)")
  foreach(_h ${_hits})
    string(REGEX MATCH "Draw[A-Za-z]+" _name "${_h}")
    list(APPEND _figure_routines ${_name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _figure_routines)
list(LENGTH _figure_routines _figure_count)
if(_figure_count EQUAL 4)
  set(VELTRANE_HAVE_FIGURE_MODELS ON)
endif()
