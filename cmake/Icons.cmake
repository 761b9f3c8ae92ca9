# The program's icons, drawn from their SVG sources when the build is
# configured and linked in as PNG images, so that showing one at run time
# needs no SVG renderer.
#
#   trelvane_icon_sources(OUTPUT <file.cpp> ICONS <symbol> <svg> [<symbol> <svg>...] SIZES <n>...)
#
# For each icon it defines `std::span<const CIconImage> <symbol>` (one PNG per
# size) in the generated source.
function(trelvane_icon_sources)
  cmake_parse_arguments(ARG "" "OUTPUT" "ICONS;SIZES" ${ARGN})
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(dir ${CMAKE_BINARY_DIR}/generated/icons)
  file(MAKE_DIRECTORY ${dir})
  set(body "// Generated from the SVG files in res/ when the build is configured.\n")
  string(APPEND body "#include \"icons.h\"\n\nnamespace {\n")
  set(spans "")
  list(LENGTH ARG_ICONS count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET ARG_ICONS ${i} symbol)
    list(GET ARG_ICONS ${j} svg)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${svg})
    set(images "")
    foreach(size ${ARG_SIZES})
      set(png ${dir}/${symbol}-${size}.png)
      execute_process(
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
        RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "rsvg-convert could not draw ${svg} at ${size}px")
      endif()
      file(READ ${png} hex HEX)
      string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
      string(APPEND body "constexpr unsigned char k_${symbol}_${size}[] = {${bytes}};\n")
      string(APPEND images "    {${size}, k_${symbol}_${size}},\n")
    endforeach()
    string(APPEND body "constexpr CIconImage k_${symbol}[] = {\n${images}};\n")
    string(APPEND spans "const std::span<const CIconImage> ${symbol} = k_${symbol};\n")
  endforeach()
  string(APPEND body "} // namespace\n\n${spans}")
  file(CONFIGURE OUTPUT ${ARG_OUTPUT} CONTENT "${body}" @ONLY)
endfunction()
