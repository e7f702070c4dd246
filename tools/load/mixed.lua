-- A mixed stream of writes and log-ins, as many players finishing games would send them: a log-in, a
-- save of the account's results, and a world record submission, in turn, spread over LOAD_ACCOUNTS
-- seeded accounts "load0" ... (password "secret1"). Every reply that is not an acknowledgement counts as
-- an error; the figures of writes are printed so that the run can count them in the database.
local accounts = tonumber(os.getenv("LOAD_ACCOUNTS") or "64")
local counter = 0
local threads = {}
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded", ["User-Agent"] = "QorvelTimbrux" }

function setup(thread)
  thread:set("id", counter)
  counter = counter + 1
  table.insert(threads, thread)
end

function init(args)
  n = 0
  refused, logins, saves, records = 0, 0, 0, 0
end

function request()
  n = n + 1
  local nick = "load" .. ((id * 7919 + n) % accounts)
  local kind = n % 3
  if kind == 0 then
    return wrk.format("POST", "/accounts", headers, "nick=" .. nick .. "&pw=secret1&label0=0")
  elseif kind == 1 then
    return wrk.format("POST", "/accounts", headers,
      "nick=" .. nick .. "&pw=secret1&crdtr4kon=" .. n .. "&crdtr4best=10&crdtr4rating=1.5&crdtr4ses=0" ..
      "&crdtr4konl=3&crdtr4score=" .. (n % 100) .. "&crdtr4R1=0&crdtr4R2=")
  else
    return wrk.format("POST", "/records", headers,
      "gid=16&nick=" .. nick .. "&city=Omsk&country=1-001&score=" .. (n % 1000) ..
      "&R7=M&R8=5.7f&R9=#&R10=#*")
  end
end

-- Told apart by their replies: a log-in "ok$record$", a save "ok", a record its place "$N".
function response(status, headers, body)
  if status ~= 200 then
    refused = refused + 1
  elseif string.sub(body, 1, 3) == "ok$" then
    logins = logins + 1
  elseif body == "ok" then
    saves = saves + 1
  elseif string.match(body, "^%$%d+$") then
    records = records + 1
  else
    refused = refused + 1
  end
end

function done(summary, latency, requests)
  local r, l, s, w = 0, 0, 0, 0
  for _, t in ipairs(threads) do
    r = r + t:get("refused")
    l = l + t:get("logins")
    s = s + t:get("saves")
    w = w + t:get("records")
  end
  io.write(string.format("acknowledged: %d log-ins, %d result saves, %d records; refused or failed: %d\n",
    l, s, w, r))
end
