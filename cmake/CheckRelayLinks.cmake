cmake_minimum_required(VERSION 3.25)
# Fails when the relay server links a library it must not need: it runs on servers without a display,
# sound or physics, so SDL and Box2D (and with them the game) stay out of it.
# Run as: cmake -DRELAY=<path to vessrin-relay> -P CheckRelayLinks.cmake
execute_process(COMMAND ldd "${RELAY}" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd failed on ${RELAY}")
endif()
foreach(lib SDL2 box2d fluidsynth freetype)
  if(out MATCHES "lib${lib}")
    message(FATAL_ERROR "vessrin-relay links lib${lib}:\n${out}")
  endif()
endforeach()
