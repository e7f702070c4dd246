/*
 * Supplies the program's own texts, the ones the text table has no row for, in ten languages.
 * TextsOf maps each WindowText to a fixed array of ten UTF-8 string literals in the language order
 * given below. WindowTextOf picks one entry by the language number from the options and falls back
 * to the first entry when that number is out of range. Texts containing "%1" come back with the
 * placeholder still in them, and callers fill it with QString::arg.
 */
#include "windows/window_texts.h"

#include <array>

namespace tarvel {

namespace {

// One text in the ten languages: English, Russian, German, French, Spanish, Chinese, Italian, Czech,
// Japanese, Korean.
using Texts = std::array<const char*, 10>;

// Returning the array by value copies only pointers. They point at string literals, whose storage
// lasts for the whole program, so they stay valid after the return.
Texts TextsOf(WindowText text) {
  // A new WindowText enumerator needs a case here. One without a case falls out of the switch to
  // the row of empty strings below.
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
      // Each language keeps "%1" where it places the number. WindowTextOf does not fill it.
      return {"Version %1", "Версия %1",   "Version %1", "Version %1",    "Versión %1",
              "版本 %1",    "Versione %1", "Verze %1",   "バージョン %1", "버전 %1"};
    case WindowText::AboutLine:
      // Adjacent string literals form a single string, so an entry split over two lines still
      // counts as one of the ten.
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
  }
  // This is reached only for a value with no case above, such as one made by casting an integer.
  // Every language then gets an empty text.
  return {"", "", "", "", "", "", "", "", "", ""};
}

}  // namespace

// The range check guards the array index. A negative number, or one of 10 or more such as 12,
// becomes 0 and returns the first language's text.
QString WindowTextOf(WindowText text, int language) {
  const Texts texts = TextsOf(text);
  // The literals are read as UTF-8, which covers the Cyrillic, accented and East Asian entries
  // alike.
  return QString::fromUtf8(texts[static_cast<std::size_t>(language >= 0 && language < 10 ? language : 0)]);
}

}  // namespace tarvel
