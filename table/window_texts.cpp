#include "table/window_texts.h"

#include <array>

namespace tarvel {

namespace {

// One text in the ten languages: English, Russian, German, French, Spanish, Chinese, Italian, Czech,
// Japanese, Korean.
using Texts = std::array<const char*, 10>;

Texts TextsOf(WindowText text) {
  switch (text) {
    case WindowText::LocalGame:
      return {"Game with the computer",      "Игра с компьютером",
              "Spiel gegen den Computer",    "Partie contre l'ordinateur",
              "Partida contra el ordenador", "人机对战",
              "Partita col computer",        "Hra s počítačem",
              "コンピューターと対戦",        "컴퓨터와 게임"};
    case WindowText::LocalGameHint:
      return {"You and your partner against two computer players",
              "Вы и ваш партнёр против двух компьютерных игроков",
              "Sie und Ihr Partner gegen zwei Computerspieler",
              "Vous et votre partenaire contre deux joueurs de l'ordinateur",
              "Usted y su compañero contra dos jugadores del ordenador",
              "您和您的搭档对阵两名电脑玩家",
              "Tu e il tuo compagno contro due giocatori del computer",
              "Vy a váš partner proti dvěma počítačovým hráčům",
              "あなたとパートナー対コンピューター二人",
              "당신과 파트너 대 컴퓨터 두 명"};
    case WindowText::NetworkGameHint:
      return {"Two or four players on the local network; the computer takes the free seats",
              "Два или четыре игрока в локальной сети; свободные места занимает компьютер",
              "Zwei oder vier Spieler im lokalen Netz; freie Plätze übernimmt der Computer",
              "Deux ou quatre joueurs en réseau local ; l'ordinateur prend les places libres",
              "Dos o cuatro jugadores en la red local; el ordenador ocupa los asientos libres",
              "局域网内两人或四人对战；空位由电脑补上",
              "Due o quattro giocatori in rete locale; i posti liberi li prende il computer",
              "Dva nebo čtyři hráči v místní síti; volná místa obsadí počítač",
              "LANで二人または四人対戦。空いた席はコンピューターが座ります",
              "로컬 네트워크에서 2명 또는 4명이 게임; 빈자리는 컴퓨터가 채웁니다"};
    case WindowText::AccountHint:
      return {"Games for the world rating under an online account",
              "Игры на мировой рейтинг под учётной записью",
              "Spiele um die Weltwertung mit einem Online-Konto",
              "Parties pour le classement mondial avec un compte en ligne",
              "Partidas para la clasificación mundial con una cuenta en línea",
              "使用在线账户参加世界排名对局",
              "Partite per la classifica mondiale con un account online",
              "Hry o světové hodnocení pod online účtem",
              "オンラインアカウントで世界ランキング対戦",
              "온라인 계정으로 세계 랭킹 게임"};
    case WindowText::TournamentHint:
      return {"Ten tables of the online tournament",
              "Десять столов онлайн-турнира",
              "Zehn Tische des Online-Turniers",
              "Dix tables du tournoi en ligne",
              "Diez mesas del torneo en línea",
              "在线锦标赛的十张牌桌",
              "Dieci tavoli del torneo online",
              "Deset stolů online turnaje",
              "オンライン大会の十卓",
              "온라인 토너먼트의 테이블 열 개"};
    case WindowText::NotYetAvailable:
      return {"(not available in this version)",      "(недоступно в этой версии)",
              "(in dieser Version nicht verfügbar)",  "(indisponible dans cette version)",
              "(no disponible en esta versión)",      "（此版本不可用）",
              "(non disponibile in questa versione)", "(v této verzi není k dispozici)",
              "（このバージョンでは使えません）",     "(이 버전에서는 사용할 수 없음)"};
    case WindowText::Version:
      return {"Version %1", "Версия %1",   "Version %1", "Version %1",    "Versión %1",
              "版本 %1",    "Versione %1", "Verze %1",   "バージョン %1", "버전 %1"};
    case WindowText::AboutLine:
      return {"Four-player Durak with a 36-card deck, two teams of partners sitting opposite each other.",
              "Дурак на четверых колодой в 36 карт: две команды, партнёры сидят друг напротив друга.",
              "Durak zu viert mit 36 Karten: zwei Teams, die Partner sitzen einander gegenüber.",
              "Durak à quatre avec un jeu de 36 cartes : deux équipes, les partenaires assis face à face.",
              "Durak para cuatro con una baraja de 36 cartas: dos equipos, los compañeros sentados frente a "
              "frente.",
              "四人杜拉克，36 张牌：两队对战，搭档相对而坐。",
              "Durak a quattro con un mazzo di 36 carte: due squadre, i compagni seduti uno di fronte "
              "all'altro.",
              "Durak ve čtyřech s balíčkem 36 karet: dva týmy, partneři sedí naproti sobě.",
              "36枚のカードで遊ぶ四人用ドゥラーク。二チーム制で、パートナーは向かい合って座ります。",
              "36장 카드로 하는 4인용 두락: 두 팀, 파트너는 서로 마주 앉습니다."};
    case WindowText::Credits:
      return {"Made with free software",
              "Сделано на свободном программном обеспечении",
              "Mit freier Software gemacht",
              "Réalisé avec des logiciels libres",
              "Hecho con software libre",
              "使用自由软件制作",
              "Realizzato con software libero",
              "Vytvořeno ze svobodného softwaru",
              "フリーソフトウェアで作られています",
              "자유 소프트웨어로 만들었습니다"};
    case WindowText::CreditCards:
      return {"Card faces: the free card-deck artwork packaged in Debian (KDE and GNOME card decks)",
              "Карты: свободные рисунки колод из Debian (колоды KDE и GNOME)",
              "Karten: die freien Kartenbilder aus Debian (Kartendecks von KDE und GNOME)",
              "Cartes : les dessins libres de jeux de cartes de Debian (jeux de KDE et GNOME)",
              "Cartas: los dibujos libres de barajas de Debian (barajas de KDE y GNOME)",
              "牌面：Debian 收录的自由牌面图案（KDE 与 GNOME 牌组）",
              "Carte: i disegni liberi dei mazzi di Debian (mazzi di KDE e GNOME)",
              "Karty: svobodné obrázky balíčků z Debianu (balíčky KDE a GNOME)",
              "カード：Debian 収録の自由なカード画像（KDE と GNOME のデッキ）",
              "카드: 데비안에 포함된 자유 카드 그림 (KDE와 GNOME 카드 덱)"};
    case WindowText::CreditVoice:
      return {"Spoken card names: espeak-ng",          "Голос, называющий карты: espeak-ng",
              "Gesprochene Kartennamen: espeak-ng",    "Noms des cartes parlés : espeak-ng",
              "Nombres de cartas hablados: espeak-ng", "卡牌语音：espeak-ng",
              "Nomi delle carte parlati: espeak-ng",   "Hlas, který jmenuje karty: espeak-ng",
              "カード名の読み上げ：espeak-ng",         "카드 이름 음성: espeak-ng"};
    case WindowText::CreditMusic:
      return {"Music: FluidSynth with a General MIDI sound font",
              "Музыка: FluidSynth со звуковым шрифтом General MIDI",
              "Musik: FluidSynth mit einem General-MIDI-Soundfont",
              "Musique : FluidSynth avec une banque de sons General MIDI",
              "Música: FluidSynth con un banco de sonidos General MIDI",
              "音乐：FluidSynth 与 General MIDI 音色库",
              "Musica: FluidSynth con un banco di suoni General MIDI",
              "Hudba: FluidSynth se zvukovou bankou General MIDI",
              "音楽：FluidSynth と General MIDI サウンドフォント",
              "음악: FluidSynth와 General MIDI 사운드폰트"};
    case WindowText::CreditToolkit:
      return {"Windows and pictures: Qt %1", "Окна и рисунки: Qt %1",
              "Fenster und Bilder: Qt %1",   "Fenêtres et images : Qt %1",
              "Ventanas e imágenes: Qt %1",  "窗口与图像：Qt %1",
              "Finestre e immagini: Qt %1",  "Okna a obrázky: Qt %1",
              "ウィンドウと画像：Qt %1",     "창과 그림: Qt %1"};
    case WindowText::WorldTopTen:
      return {"World Top Ten", "Мировая десятка", "Welt-Top-Ten",    "Top 10 mondial", "Top 10 mundial",
              "世界前十",      "Top 10 mondiale", "Světová desítka", "世界トップ10",   "세계 톱 10"};
    case WindowText::WorldStats:
      return {"WORLD STATS",
              "МИРОВАЯ СТАТИСТИКА",
              "WELTSTATISTIK",
              "STATISTIQUES MONDIALES",
              "ESTADÍSTICAS MUNDIALES",
              "世界统计",
              "STATISTICHE MONDIALI",
              "SVĚTOVÁ STATISTIKA",
              "世界統計",
              "세계 통계"};
    case WindowText::NoConnect:
      return {"No Connect", "Нет связи",           "Keine Verbindung", "Pas de connexion", "Sin conexión",
              "无连接",     "Nessuna connessione", "Bez spojení",      "接続なし",         "연결 없음"};
    case WindowText::KexNews:
      return {"Kex News!",  "Новости Kex!", "Kex-Neuigkeiten!", "Nouvelles Kex !", "¡Noticias Kex!",
              "Kex 新闻！", "Notizie Kex!", "Novinky Kex!",     "Kexニュース！",   "Kex 뉴스!"};
    case WindowText::KexChat:
      return {"Kex Chat!",  "Чат Kex!",  "Kex-Chat!", "Chat Kex !",    "¡Chat Kex!",
              "Kex 聊天！", "Chat Kex!", "Chat Kex!", "Kexチャット！", "Kex 채팅!"};
    case WindowText::OnlineTournament:
      return {"WORLD ONLINE TOURNAMENT",  "МИРОВОЙ ОНЛАЙН-ТУРНИР",   "WELTWEITES ONLINE-TURNIER",
              "TOURNOI MONDIAL EN LIGNE", "TORNEO MUNDIAL EN LÍNEA", "世界在线锦标赛",
              "TORNEO MONDIALE ONLINE",   "SVĚTOVÝ ONLINE TURNAJ",   "ワールドオンライン大会",
              "월드 온라인 토너먼트"};
    case WindowText::TopTenButton:
      return {"Top 10", "Топ-10", "Top 10", "Top 10",   "Top 10",
              "前十名", "Top 10", "Top 10", "トップ10", "톱 10"};
    case WindowText::ServerOn:
      return {"Server On",  "Сервер включён", "Server an",     "Serveur actif",  "Servidor activo",
              "服务器开启", "Server attivo",  "Server zapnut", "サーバー稼働中", "서버 켜짐"};
    case WindowText::ServerOff:
      return {"Server Off", "Сервер выключен", "Server aus",    "Serveur arrêté", "Servidor apagado",
              "服务器关闭", "Server spento",   "Server vypnut", "サーバー停止",   "서버 꺼짐"};
    case WindowText::WorldView1:
      return {"ACCOUNT. RATING. ALL GAMES",
              "АККАУНТ. РЕЙТИНГ. ВСЕ ИГРЫ",
              "KONTO. WERTUNG. ALLE SPIELE",
              "COMPTE. CLASSEMENT. TOUTES LES PARTIES",
              "CUENTA. CLASIFICACIÓN. TODAS LAS PARTIDAS",
              "账户。评分。全部对局",
              "ACCOUNT. RATING. TUTTE LE PARTITE",
              "ÚČET. HODNOCENÍ. VŠECHNY HRY",
              "アカウント。レーティング。全対局",
              "계정. 레이팅. 전체 게임"};
    case WindowText::WorldView2:
      return {"ACCOUNT. SCORE. GAMES IN CYCLE",     "АККАУНТ. ОЧКИ. ИГРЫ В ЦИКЛЕ",
              "KONTO. PUNKTE. SPIELE IM ZYKLUS",    "COMPTE. POINTS. PARTIES DU CYCLE",
              "CUENTA. PUNTOS. PARTIDAS DEL CICLO", "账户。得分。周期内对局",
              "ACCOUNT. PUNTI. PARTITE DEL CICLO",  "ÚČET. BODY. HRY V CYKLU",
              "アカウント。得点。サイクル内の対局", "계정. 점수. 사이클 게임"};
    case WindowText::WorldView3:
      return {"WINDOWS. SCORE. GAMES IN CYCLE",      "WINDOWS. ОЧКИ. ИГРЫ В ЦИКЛЕ",
              "WINDOWS. PUNKTE. SPIELE IM ZYKLUS",   "WINDOWS. POINTS. PARTIES DU CYCLE",
              "WINDOWS. PUNTOS. PARTIDAS DEL CICLO", "WINDOWS。得分。周期内对局",
              "WINDOWS. PUNTI. PARTITE DEL CICLO",   "WINDOWS. BODY. HRY V CYKLU",
              "WINDOWS。得点。サイクル内の対局",     "WINDOWS. 점수. 사이클 게임"};
    case WindowText::WorldView4:
      return {"ANDROID. SCORE. GAMES IN CYCLE",      "ANDROID. ОЧКИ. ИГРЫ В ЦИКЛЕ",
              "ANDROID. PUNKTE. SPIELE IM ZYKLUS",   "ANDROID. POINTS. PARTIES DU CYCLE",
              "ANDROID. PUNTOS. PARTIDAS DEL CICLO", "ANDROID。得分。周期内对局",
              "ANDROID. PUNTI. PARTITE DEL CICLO",   "ANDROID. BODY. HRY V CYKLU",
              "ANDROID。得点。サイクル内の対局",     "ANDROID. 점수. 사이클 게임"};
    case WindowText::WorldView5:
      return {"WINDOWS. ONLINE TOURNAMENT", "WINDOWS. ОНЛАЙН-ТУРНИР",   "WINDOWS. ONLINE-TURNIER",
              "WINDOWS. TOURNOI EN LIGNE",  "WINDOWS. TORNEO EN LÍNEA", "WINDOWS。在线锦标赛",
              "WINDOWS. TORNEO ONLINE",     "WINDOWS. ONLINE TURNAJ",   "WINDOWS。オンライン大会",
              "WINDOWS. 온라인 토너먼트"};
    case WindowText::WorldView6:
      return {"WINDOWS. LOCAL GAMES WITH PC",
              "WINDOWS. ЛОКАЛЬНЫЕ ИГРЫ С ПК",
              "WINDOWS. LOKALE SPIELE GEGEN DEN PC",
              "WINDOWS. PARTIES LOCALES CONTRE LE PC",
              "WINDOWS. PARTIDAS LOCALES CONTRA EL PC",
              "WINDOWS。本地人机对局",
              "WINDOWS. PARTITE LOCALI CONTRO IL PC",
              "WINDOWS. MÍSTNÍ HRY S PC",
              "WINDOWS。PCとのローカル対局",
              "WINDOWS. PC와 로컬 게임"};
    case WindowText::WorldView7:
      return {"WINDOWS. NET GAMES",         "WINDOWS. СЕТЕВЫЕ ИГРЫ",    "WINDOWS. NETZWERKSPIELE",
              "WINDOWS. PARTIES EN RÉSEAU", "WINDOWS. PARTIDAS EN RED", "WINDOWS。网络对局",
              "WINDOWS. PARTITE IN RETE",   "WINDOWS. SÍŤOVÉ HRY",      "WINDOWS。ネットワーク対局",
              "WINDOWS. 네트워크 게임"};
  }
  return {"", "", "", "", "", "", "", "", "", ""};
}

}  // namespace

QString WindowTextOf(WindowText text, int language) {
  const Texts texts = TextsOf(text);
  return QString::fromUtf8(texts[static_cast<std::size_t>(language >= 0 && language < 10 ? language : 0)]);
}

QString WorldViewTitleOf(int view, int language) {
  if (view < 1 || view > 7) return QString();
  return WindowTextOf(static_cast<WindowText>(static_cast<int>(WindowText::WorldView1) + view - 1), language);
}

}  // namespace tarvel
