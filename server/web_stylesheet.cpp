// The one stylesheet of the club's pages: the table's green felt, cream cards for the content, gold for
// what is current. Narrow screens get one column; the ten tables wrap. And the pages' icon.
#include "server/web_pages.h"

namespace tarvel::services {

// Returns the stylesheet as a view of one raw string literal, which lives for the whole program,
// so a reply can copy it on each request with no setup. The colours are named once in :root and
// reused: --felt for the table backgrounds, --card for the cream content boxes, and --gold for the
// current navigation link and team 1's seat names. A p.state line gets a bullet before it, green
// with class on and red with class off.
std::string_view WebStylesheet() {
  // section.felt draws a table as a three-by-three grid: seat s1 on top, s2 at the bottom, and s3
  // left and s4 right of the table's name in the middle. .fan tilts up to four card images by -14,
  // -5, 5 and 14 degrees. .rankings and ul.figures use auto-fit grids whose columns stretch to
  // fill the row. Below 600 pixels the tables drop to one column, padding shrinks and any cell of
  // class c is hidden, so such columns must carry nothing a narrow screen needs.
  return R"css(:root {
  --felt: #0f5a2a;
  --felt-dark: #093d1c;
  --felt-light: #1b7a3c;
  --card: #fbf8ef;
  --ink: #1d1d1b;
  --muted: #5e6b60;
  --red: #b3121f;
  --gold: #e8c25a;
  --line: #d9d2bd;
}
* { box-sizing: border-box; }
html { background: var(--felt-dark); }
body {
  margin: 0;
  min-height: 100vh;
  color: var(--ink);
  font: 16px/1.45 "DejaVu Sans", "Noto Sans", "WenQuanYi Zen Hei", system-ui, sans-serif;
  background: radial-gradient(ellipse at 50% 0%, var(--felt-light) 0%, var(--felt) 45%, var(--felt-dark) 100%);
  background-attachment: fixed;
}
a { color: #14532d; }
header {
  display: flex;
  flex-wrap: wrap;
  align-items: center;
  justify-content: space-between;
  gap: 12px 24px;
  padding: 14px 20px;
  background: rgba(0, 0, 0, 0.28);
  border-bottom: 3px solid var(--gold);
}
header a.club {
  display: flex;
  align-items: center;
  gap: 14px;
  color: #fff;
  text-decoration: none;
}
.fan { display: inline-flex; padding-left: 12px; }
.fan img {
  margin-left: -12px;
  border-radius: 4px;
  box-shadow: 0 2px 6px rgba(0, 0, 0, 0.45);
  background: #fff;
}
.fan img:nth-child(1) { transform: rotate(-14deg) translateY(4px); }
.fan img:nth-child(2) { transform: rotate(-5deg); }
.fan img:nth-child(3) { transform: rotate(5deg); }
.fan img:nth-child(4) { transform: rotate(14deg) translateY(4px); }
.name { font-size: 1.6em; font-weight: bold; letter-spacing: 0.04em; }
.motto { display: block; font-size: 0.85em; color: #d4e8d8; }
header a.club span.name + span.motto { margin-left: 2px; }
header nav { display: flex; flex-wrap: wrap; gap: 6px; }
header nav a {
  color: #fff;
  text-decoration: none;
  padding: 6px 12px;
  border: 1px solid rgba(255, 255, 255, 0.35);
  border-radius: 18px;
}
header nav a:hover { background: rgba(255, 255, 255, 0.12); }
header nav a.current { background: var(--gold); border-color: var(--gold); color: var(--ink); }
main { max-width: 1120px; margin: 0 auto; padding: 8px 16px 24px; }
h1 { color: #fff; font-size: 1.7em; margin: 18px 0 12px; text-shadow: 0 1px 2px rgba(0, 0, 0, 0.5); }
main > section, .player, .tables + section {
  background: var(--card);
  border-radius: 10px;
  padding: 14px 18px;
  margin: 0 0 16px;
  box-shadow: 0 3px 10px rgba(0, 0, 0, 0.3);
}
h2 { font-size: 1.1em; margin: 0 0 10px; color: var(--felt-dark); letter-spacing: 0.02em; }
p.none { color: var(--muted); font-style: italic; }
.text { white-space: pre-line; overflow-wrap: anywhere; }
main > p.state, main > p.none, main > p:not([class]) { color: #fff; }
main > p a { color: var(--gold); }
p.state::before { content: "\25CF  "; }
p.state.on::before { color: #7ee08a; }
p.state.off::before { color: #f28b82; }
main section p.state { color: var(--ink); }
.message { font-weight: bold; overflow-wrap: anywhere; }
table { border-collapse: collapse; width: 100%; margin: 0 0 8px; }
caption { text-align: left; font-weight: bold; padding: 4px 0; color: var(--felt-dark); }
th, td { padding: 5px 8px; border-bottom: 1px solid var(--line); text-align: left; overflow-wrap: break-word; }
th { font-size: 0.85em; color: var(--muted); font-weight: normal; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
tr > :first-child { width: 3.5em; }
tbody tr:first-child td { font-weight: bold; }
tbody tr:first-child td.none { font-weight: normal; }
img.flag { vertical-align: -1px; margin-right: 3px; box-shadow: 0 0 1px rgba(0, 0, 0, 0.6); }
p.count { margin: 0; color: var(--muted); font-size: 0.9em; }
.rankings { display: grid; grid-template-columns: repeat(auto-fit, minmax(260px, 1fr)); gap: 8px 20px; }
ul.figures {
  list-style: none;
  margin: 0 0 8px;
  padding: 0;
  display: grid;
  grid-template-columns: repeat(auto-fit, minmax(240px, 1fr));
  gap: 6px 20px;
}
ul.figures.wide { grid-template-columns: repeat(auto-fit, minmax(min(100%, 420px), 1fr)); margin-bottom: 16px; }
ul.figures li { display: flex; justify-content: space-between; gap: 12px; border-bottom: 1px dotted var(--line); padding: 3px 0; }
ul.figures .label { color: var(--muted); }
ul.figures .value { font-weight: bold; text-align: right; overflow-wrap: anywhere; }
.news article h2 { color: var(--red); }
.player { display: flex; flex-wrap: wrap; gap: 18px; align-items: flex-start; }
.player .picture { border-radius: 8px; border: 3px solid #fff; box-shadow: 0 2px 6px rgba(0, 0, 0, 0.35); }
.player ul.figures { flex: 1 1 240px; grid-template-columns: 1fr; }
.tables {
  display: grid;
  grid-template-columns: repeat(auto-fill, minmax(250px, 1fr));
  gap: 14px;
  margin: 0 0 16px;
}
section.felt {
  display: grid;
  grid-template: ". s1 ." auto "s3 name s4" 1fr ". s2 ." auto / 1fr auto 1fr;
  align-items: center;
  gap: 6px;
  padding: 12px;
  border-radius: 60px / 40px;
  background: radial-gradient(ellipse at center, var(--felt-light), var(--felt));
  border: 6px solid #6b3e1f;
  box-shadow: inset 0 0 18px rgba(0, 0, 0, 0.45), 0 3px 10px rgba(0, 0, 0, 0.4);
  color: #fff;
  min-height: 170px;
}
section.felt h2 {
  grid-area: name;
  text-align: center;
  color: rgba(255, 255, 255, 0.55);
  font-size: 0.95em;
  margin: 0;
  white-space: nowrap;
}
.seat { margin: 0; text-align: center; font-size: 0.92em; overflow-wrap: break-word; min-width: 0; }
.seat.s1 { grid-area: s1; align-self: start; }
.seat.s2 { grid-area: s2; align-self: end; }
.seat.s3 { grid-area: s3; text-align: left; }
.seat.s4 { grid-area: s4; text-align: right; }
.seat a { color: #fff; font-weight: bold; }
.seat.team1 a { color: var(--gold); }
.seat small { display: block; color: #cfe3d3; }
.seat .free { color: rgba(255, 255, 255, 0.5); font-style: italic; }
footer { padding: 12px 16px 28px; text-align: center; }
footer nav { display: flex; flex-wrap: wrap; justify-content: center; gap: 4px 12px; }
footer a { color: #d4e8d8; text-decoration: none; font-size: 0.9em; }
footer a.current { color: var(--gold); font-weight: bold; }
@media (max-width: 600px) {
  body { font-size: 15px; }
  header { padding: 10px 12px; }
  .name { font-size: 1.3em; }
  .fan img { width: 34px; height: 46px; margin-left: -12px; }
  main { padding: 4px 8px 16px; }
  main > section, .player, .tables + section { padding: 10px 10px; }
  th, td { padding: 4px 4px; }
  .tables { grid-template-columns: 1fr; }
  th.c, td.c { display: none; }
}
)css";
}

// Returns the site icon as SVG source on a 32 by 32 viewBox. Its two fill colours are the
// stylesheet's --felt and --card values written out, so changing the palette there leaves the icon
// as it is. Answer serves it both on kIconPath and on /favicon.ico.
std::string_view WebIcon() {
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><rect width="32" height="32" rx="6" fill="#0f5a2a"/><path d="M16 4C12 10 6 13 6 18.5a5 5 0 0 0 8.6 3.4L13 28h6l-1.6-6.1A5 5 0 0 0 26 18.5C26 13 20 10 16 4Z" fill="#fbf8ef"/></svg>
)svg";
}

}  // namespace tarvel::services
