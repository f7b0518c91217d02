# `cpack -G DEB` in a build tree: a Debian package of what the install step
# installs, under /usr with its settings in /etc. The shared libraries the
# programs link give most dependencies (dpkg-shlibdeps); the data they read
# at run time come from packages named here.
set(CPACK_PACKAGE_NAME vokra)
set(CPACK_PACKAGE_VENDOR "vokra")
# The maintainer: the one of the changelog's entries (cmake/debian/changelog).
set(VOKRA_PACKAGE_MAINTAINER "vokra developers <vokra@example.org>" CACHE STRING
    "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${VOKRA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VOKRA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "On-device speech services: audio server, recogniser, word injection")
set(CPACK_PACKAGE_DESCRIPTION "The speech side of an on-device voice assistant for small boards.
vokra-audio-server captures microphone audio and publishes it on an MQTT
broker (or streams it over TCP), plays the audio it is sent and takes a TCP
hijack input instead of a microphone. vokra-asr turns a site's audio into
text with partial results and endpointing. vokra-injection teaches the
assistant new words and entity values, with their pronunciations. The three
programs meet only on the broker and in the assistant and user directories.
.
The package holds the programs, their systemd unit vokra@.service, the
broker and example settings, the English grapheme-to-phoneme models, the
maker of a demonstration assistant (vokra-demo-assets) and an entity
extraction tool (vokra-extract-entities). No assistant is included: see
/usr/share/doc/vokra/README.md.")
# Debian ships binaries without their symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The unit and the settings name the real prefix (set at install time).
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/vokra-kaldi)
# The recogniser's English acoustic model and dictionary, and the time zone
# database the language-understanding engine resolves dates with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "pocketsphinx-en-us, tzdata")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mosquitto")
configure_file(${CMAKE_CURRENT_LIST_DIR}/conffiles ${CMAKE_BINARY_DIR}/package/conffiles COPYONLY)
# Scripts of its own, or CPack writes ones that call ldconfig for the
# decoding library under /usr/lib/vokra, which the programs find through
# their run path.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/package/conffiles ${CMAKE_CURRENT_LIST_DIR}/debian/postinst
                                       ${CMAKE_CURRENT_LIST_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)

add_test(NAME package COMMAND ${CMAKE_CURRENT_LIST_DIR}/package-test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(package PROPERTIES LABELS process RESOURCE_LOCK vokra-installed)

# A user's first run from the package alone: extracted into a throwaway
# root, its units' commands run by hand, a command heard, a word injected.
if(TARGET g2p-model-en)
  add_test(NAME first-run COMMAND ${CMAKE_CURRENT_LIST_DIR}/first-run-test.sh ${CMAKE_BINARY_DIR}
                                  ${PROJECT_SOURCE_DIR}/doc/injection-request.md)
  set_tests_properties(first-run PROPERTIES LABELS process RESOURCE_LOCK vokra-installed)
endif()
