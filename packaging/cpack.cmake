# Debian packages, one per component: "tarvel" (the game, tarvel-sim and their files) and, when the server
# is built, "tarvel-services". Built by scripts/package; dependencies are computed with dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tarvel developers")
set(CPACK_PACKAGE_CONTACT "The Tarvel developers <developers@tarvel.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tarvel.org/)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME tarvel)
set(CPACK_COMPONENT_GAME_DESCRIPTION "four-player Durak with two teams of partners
Tarvel is the card game Durak for four players in two teams: partners
sit opposite each other and play a 36-card deck against the other team.
Computer players take the free seats; two or four people can play over
a local network. A local club keeps a top ten and history files; sounds,
spoken card names and every text come in ten languages.")
# The spoken card names and the song need no extra package; the fonts stand in for the program's own. Also
# recommended: the countries' flags, the GStreamer plug-ins that play the radio and the online music, and
# Qt's own translations (the Yes and No of the message boxes).
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS
    "fonts-sil-andika, fonts-dejavu, fonts-wqy-zenhei, famfamfam-flag-png, gstreamer1.0-plugins-good, gstreamer1.0-pulseaudio, qt6-translations-l10n")

set(CPACK_COMPONENTS_ALL game)
if(TARGET tarvel-services)
  list(APPEND CPACK_COMPONENTS_ALL services)
  set(CPACK_DEBIAN_SERVICES_PACKAGE_NAME tarvel-services)
  set(CPACK_DEBIAN_SERVICES_PACKAGE_SECTION net)
  set(CPACK_COMPONENT_SERVICES_DESCRIPTION "club server for Tarvel's online features
tarvel-services answers the online requests of the Tarvel card game:
accounts and the rating, world records and top tens, statistics, chat,
news, the tournament's tables and downloads of resource files. It keeps
its data in SQLite or PostgreSQL and runs as a systemd service.")
  set(CPACK_DEBIAN_SERVICES_PACKAGE_DEPENDS "libqt6sql6-sqlite")
  set(CPACK_DEBIAN_SERVICES_PACKAGE_SUGGESTS "libqt6sql6-psql")
  set(CPACK_DEBIAN_SERVICES_PACKAGE_CONTROL_EXTRA
      ${PROJECT_SOURCE_DIR}/packaging/services/postinst ${PROJECT_SOURCE_DIR}/packaging/services/prerm
      ${PROJECT_SOURCE_DIR}/packaging/services/postrm ${PROJECT_SOURCE_DIR}/packaging/services/conffiles)
  set(CPACK_DEBIAN_SERVICES_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
include(CPack)
