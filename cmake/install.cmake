# What `cmake --install <build> --prefix <dir>` puts on a board: the three
# programs, the decoding library they load, the English grapheme-to-phoneme
# models, the systemd unit, the broker settings, an example settings file,
# the empty user directory, the maker of the demonstration assistant and the
# entity extraction tool.
# The programs find the library through a run path relative to themselves, so
# an installed tree works from any prefix once the build tree is gone.
include(GNUInstallDirs)

set(VOKRA_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/vokra)
set(VOKRA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/vokra)

foreach(program IN ITEMS vokra-audio-server vokra-asr vokra-injection)
  if(TARGET ${program})
    file(RELATIVE_PATH to_lib ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
                              ${CMAKE_INSTALL_PREFIX}/${VOKRA_INSTALL_LIBDIR})
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_lib}")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(TARGETS vokra-kaldi LIBRARY DESTINATION ${VOKRA_INSTALL_LIBDIR})
# A board set up from the install has no assistant until one is put in
# place: the maker of the demonstration assistant is installed with the
# programs, and the grammar library's debugging tool under the name of what
# a user runs it for (entities found in a sentence).
if(TARGET vokra-demo-assets)
  install(TARGETS vokra-demo-assets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET grammar-debug)
  install(PROGRAMS $<TARGET_FILE:grammar-debug> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME vokra-extract-entities)
  # Installed as a file, not as a target: stripped here when the targets are
  # (`cmake --install --strip`, the package).
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
                  execute_process(COMMAND \"${CMAKE_STRIP}\"
                                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vokra-extract-entities\")
                endif()")
endif()

# A manual page for each installed program, made from its --help and
# --version at build time, so that it says what the program does.
find_program(VOKRA_HELP2MAN help2man)
if(VOKRA_HELP2MAN)
  set(VOKRA_MANUAL_PAGES)
  # <installed name> <target> <one line of what it is>
  foreach(entry IN ITEMS
          "vokra-audio-server|vokra-audio-server|capture, play and publish audio on the MQTT broker"
          "vokra-asr|vokra-asr|turn a site's audio into text, on the MQTT broker or from WAV files"
          "vokra-injection|vokra-injection|teach the assistant new words and entity values"
          "vokra-demo-assets|vokra-demo-assets|make the demonstration assistant"
          "vokra-extract-entities|grammar-debug|find numbers, amounts, dates and times in a sentence")
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 target)
    list(GET fields 2 summary)
    if(NOT TARGET ${target})
      continue()
    endif()
    set(page ${PROJECT_BINARY_DIR}/man/${name}.1)
    # Run under its installed name, as a user calls it.
    add_custom_command(OUTPUT ${page}.gz
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man/bin
                       COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${target}>
                               ${PROJECT_BINARY_DIR}/man/bin/${name}
                       COMMAND ${VOKRA_HELP2MAN} --no-info --no-discard-stderr --name "${summary}"
                               --output ${page} ${PROJECT_BINARY_DIR}/man/bin/${name}
                       COMMAND gzip -9 -n -f ${page}
                       DEPENDS ${target}
                       COMMENT "Manual page of ${name}"
                       VERBATIM)
    list(APPEND VOKRA_MANUAL_PAGES ${page}.gz)
  endforeach()
  add_custom_target(manual-pages ALL DEPENDS ${VOKRA_MANUAL_PAGES})
  install(FILES ${VOKRA_MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found (scripts/install-deps installs it): no manual pages are made")
endif()

if(TARGET g2p-model-en)
  install(DIRECTORY ${VOKRA_G2P_MODELS_DIR}/en DESTINATION ${VOKRA_INSTALL_DATADIR}/g2p-models)
endif()

# What a Debian user looks for in /usr/share/doc/vokra: the copyright, the
# changelog (compressed, without a time stamp, so that builds are alike) and
# the README with the install steps.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vokra)
install(CODE "set(VOKRA_CHANGELOG \"${PROJECT_SOURCE_DIR}/cmake/debian/changelog\")
              set(VOKRA_STAGED_DIR \"${PROJECT_BINARY_DIR}/vokra-installed\")")
install(CODE [[
  set(staged_changelog "${VOKRA_STAGED_DIR}/changelog")
  file(MAKE_DIRECTORY "${VOKRA_STAGED_DIR}")
  execute_process(COMMAND gzip -9 -n -c "${VOKRA_CHANGELOG}" OUTPUT_FILE "${staged_changelog}.gz"
                  RESULT_VARIABLE gzipped)
  if(NOT gzipped EQUAL 0)
    message(FATAL_ERROR "cannot compress the changelog")
  endif()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/doc/vokra" TYPE FILE FILES "${staged_changelog}.gz")
]])

# The unit and the example settings name the places they are installed to,
# known only at install time (`cmake --install --prefix` and the package
# choose them then). Settings go to <prefix>/etc, or /etc for the /usr prefix.
install(CODE "set(VOKRA_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
              set(VOKRA_STAGED_DIR \"${PROJECT_BINARY_DIR}/vokra-installed\")
              set(VOKRA_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
              set(VOKRA_INSTALL_DATADIR \"${VOKRA_INSTALL_DATADIR}\")")
install(CODE [[
  # As the programs work out their defaults: beside a "usr" prefix (/etc and
  # /var for /usr), else inside the prefix.
  string(REGEX REPLACE "/+$" "" prefix "${CMAKE_INSTALL_PREFIX}")
  set(root "${prefix}")
  if(prefix MATCHES "(^|/)usr$")
    string(REGEX REPLACE "/?usr$" "" root "${prefix}")
  endif()
  set(etc "${root}/etc")
  set(var "${root}/var")
  set(VOKRA_INSTALLED_BINDIR "${CMAKE_INSTALL_PREFIX}/${VOKRA_INSTALL_BINDIR}")
  set(VOKRA_INSTALLED_SETTINGS "${etc}/vokra.toml")
  set(VOKRA_INSTALLED_G2P_MODELS "${CMAKE_INSTALL_PREFIX}/${VOKRA_INSTALL_DATADIR}/g2p-models")
  set(VOKRA_INSTALLED_ASSISTANT "${CMAKE_INSTALL_PREFIX}/${VOKRA_INSTALL_DATADIR}/assistant")
  # The user directory: the programs write injected models there.
  set(VOKRA_INSTALLED_USER_DIR "${var}/lib/vokra/")
  set(staged "${VOKRA_STAGED_DIR}")
  file(MAKE_DIRECTORY "${staged}/user/vokra")
  file(INSTALL DESTINATION "${var}/lib" TYPE DIRECTORY FILES "${staged}/user/vokra"
       DIR_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  configure_file("${VOKRA_SOURCE_DIR}/etc/systemd/vokra@.service.in" "${staged}/vokra@.service" @ONLY)
  configure_file("${VOKRA_SOURCE_DIR}/etc/vokra.toml.in" "${staged}/vokra.toml" @ONLY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/system" TYPE FILE FILES "${staged}/vokra@.service")
  file(INSTALL DESTINATION "${etc}" TYPE FILE FILES "${staged}/vokra.toml")
  file(INSTALL DESTINATION "${etc}/mosquitto/conf.d" TYPE FILE
       FILES "${VOKRA_SOURCE_DIR}/etc/mosquitto/conf.d/vokra.conf")
]])

# Needs every installed target built: the default target.
add_test(NAME install COMMAND ${PROJECT_SOURCE_DIR}/cmake/install-test.sh ${PROJECT_BINARY_DIR}
                                 $<TARGET_FILE:vokra-demo-assets>)
# The install and the package both write the staged unit and settings of
# this build tree: never at once.
set_tests_properties(install PROPERTIES LABELS process RESOURCE_LOCK vokra-installed)

# What the install step needs built, and nothing else (no test, no
# benchmark): `cmake --build <build> --target programs`.
add_custom_target(programs)
foreach(target IN ITEMS vokra-audio-server vokra-asr vokra-injection vokra-kaldi vokra-demo-assets grammar-debug
                        g2p-model-en manual-pages)
  if(TARGET ${target})
    add_dependencies(programs ${target})
  endif()
endforeach()
