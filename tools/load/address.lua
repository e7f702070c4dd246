-- The front alone, no storage behind it: GET /get_ip.php, the caller's address.
wrk.method = "GET"
wrk.path = "/get_ip.php"

local threads = {}
function setup(thread) table.insert(threads, thread) end
function init(args) refused = 0 end
function response(status, headers, body)
  if status ~= 200 then refused = refused + 1 end
end
function done(summary, latency, requests)
  local r = 0
  for _, t in ipairs(threads) do r = r + t:get("refused") end
  io.write(string.format("replies without the address: %d\n", r))
end
