-- Reads of the world record list of this game (table 16), as the game's record window sends them.
wrk.method = "POST"
wrk.path = "/records"
wrk.body = "gid=16"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.headers["User-Agent"] = "QorvelTimbrux"

-- Any status other than 200, or a reply without a record, is an error.
local threads = {}
function setup(thread) table.insert(threads, thread) end
function init(args) refused = 0 end
function response(status, headers, body)
  if status ~= 200 or not string.find(body, "$", 1, true) then refused = refused + 1 end
end
function done(summary, latency, requests)
  local r = 0
  for _, t in ipairs(threads) do r = r + t:get("refused") end
  io.write(string.format("replies without the list: %d\n", r))
end
