-- Builds and saves a headless Ardour session that plays one note into the
-- instrument: MIDI track -> "Zorvel Test Note" (Lua DSP) -> instrument.
-- The range marker "zorvel-render" covers the part to export; check-ardour.sh
-- turns it into the session range before running ardour7-export.
--
-- Input from the environment:
--   ZORVEL_SESSION_DIR, ZORVEL_SESSION_NAME   where to create the session
--   ZORVEL_PLUGIN_TYPE                        LV2 or VST3
--   ZORVEL_PLUGIN_ID                          LV2 URI or VST3 unique id
--   ZORVEL_NOTE, ZORVEL_VELOCITY              the note
--   ZORVEL_NOTE_START, ZORVEL_NOTE_LENGTH     seconds
--   ZORVEL_RENDER_SECONDS                     length of the exported range
--   ZORVEL_SETTINGS (optional)                instrument parameters to set before saving,
--                                             "Display Name=value;Display Name=value"; the
--                                             value is what the host control takes: the real
--                                             value for LV2 (patch properties), the normalised
--                                             0..1 value for VST3
--   ZORVEL_AUTOMATION (optional)              automation lanes to play back, "Display Name=
--                                             seconds:value,seconds:value;Display Name=...",
--                                             values as for ZORVEL_SETTINGS
--
-- Output: "ZORVEL-SET <tab> name <tab> value" for every setting, "ZORVEL-AUTOMATION <tab>
-- name <tab> points" for every lane, then "ZORVEL-SAVED"
-- on success; "ZORVEL-ERROR <tab> message" otherwise.

-- Line buffering keeps the progress lines when a plug-in takes the process down.
if io and io.stdout then io.stdout:setvbuf ("line") end

local rate = 48000

local function number (name)
	local v = tonumber (os.getenv (name))
	if v == nil then error ("missing or bad " .. name, 0) end
	return v
end

-- "Name=value;Name=value" -> ordered list of { name, value }.
local function parse_settings (text)
	local settings = {}
	for item in (text or ""):gmatch ("[^;]+") do
		local name, value = item:match ("^%s*(.-)%s*=%s*(%S+)%s*$")
		if name == nil or name == "" or tonumber (value) == nil then
			error ("bad entry in ZORVEL_SETTINGS: " .. item, 0)
		end
		settings[#settings + 1] = { name, tonumber (value) }
	end
	return settings
end

-- The instrument's automatable controls by their display names.
local function controls_of (proc)
	local automatable = proc:to_automatable ()
	local controls = {}
	for param in automatable:all_automatable_params ():iter () do
		local control = automatable:automation_control (param, false)
		if not control:isnil () then
			controls[control:desc ().label] = control
		end
	end
	return controls
end

local function control_named (controls, name)
	local control = controls[name]
	if control == nil then error ("the instrument has no control named \"" .. name .. "\"", 0) end
	return control
end

-- Sets the instrument's controls by their display names, the way a user would
-- through the host's generic controls, and reads each value back.
local function apply_settings (proc, settings)
	if #settings == 0 then return end
	local controls = controls_of (proc)
	for _, s in ipairs (settings) do
		local control = control_named (controls, s[1])
		control:set_value (s[2], PBD.GroupControlDisposition.NoGroup)
		local now = control:get_value ()
		if math.abs (now - s[2]) > 1e-4 * math.max (1, math.abs (s[2])) then
			error ("\"" .. s[1] .. "\" reads back " .. now .. " after setting " .. s[2], 0)
		end
		print ("ZORVEL-SET\t" .. s[1] .. "\t" .. now)
	end
end

-- Writes automation lanes ("Name=seconds:value,...;...") and puts them in Play.
local function apply_automation (proc, text)
	if text == nil or text == "" then return end
	local controls = controls_of (proc)
	for item in text:gmatch ("[^;]+") do
		local name, points = item:match ("^%s*(.-)%s*=%s*(.-)%s*$")
		if name == nil or name == "" then error ("bad entry in ZORVEL_AUTOMATION: " .. item, 0) end
		local control = control_named (controls, name)
		local list = control:alist ()
		local count = 0
		for at, value in points:gmatch ("([^,:]+):([^,]+)") do
			local seconds, v = tonumber (at), tonumber (value)
			if seconds == nil or v == nil then error ("bad point in ZORVEL_AUTOMATION: " .. at .. ":" .. value, 0) end
			list:add (Temporal.timepos_t (math.floor (seconds * rate + 0.5)), v, false, false)
			count = count + 1
		end
		if count == 0 then error ("no points for \"" .. name .. "\" in ZORVEL_AUTOMATION", 0) end
		control:set_automation_state (ARDOUR.AutoState.Play)
		print ("ZORVEL-AUTOMATION\t" .. name .. "\t" .. count)
	end
end

local function build ()
	local dir = os.getenv ("ZORVEL_SESSION_DIR")
	local name = os.getenv ("ZORVEL_SESSION_NAME")
	local type_name = os.getenv ("ZORVEL_PLUGIN_TYPE")
	local id = os.getenv ("ZORVEL_PLUGIN_ID")
	local plugin_type = ({ LV2 = ARDOUR.PluginType.LV2, VST3 = ARDOUR.PluginType.VST3 })[type_name]
	if plugin_type == nil then error ("unknown plug-in type " .. tostring (type_name), 0) end
	local settings = parse_settings (os.getenv ("ZORVEL_SETTINGS"))

	AudioEngine:set_backend ("None (Dummy)", "", "")
	if create_session (dir, name, rate) == nil then
		error ("could not create a session in " .. tostring (dir), 0)
	end

	local info = ARDOUR.LuaAPI.new_plugin_info (id, plugin_type)
	if info:isnil () then error ("Ardour does not know the plug-in " .. tostring (id), 0) end

	local tracks = Session:new_midi_track (
		ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
		ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
		true, info, nil, nil, 1, "Instrument",
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false, false)
	if tracks:size () ~= 1 then error ("could not create a MIDI track with the plug-in", 0) end
	local track = tracks:front ()
	local instrument = track:nth_plugin (0)
	if instrument:isnil () then error ("the plug-in did not instantiate", 0) end
	apply_settings (instrument, settings)
	apply_automation (instrument, os.getenv ("ZORVEL_AUTOMATION"))

	local note = ARDOUR.LuaAPI.new_luaproc (Session, "Zorvel Test Note")
	if note:isnil () then error ("the Lua processor \"Zorvel Test Note\" was not found", 0) end
	-- Plug-in index 0: ahead of the instrument.
	if track:add_processor_by_index (note, 0, nil, true) ~= 0 then
		error ("could not insert the note processor", 0)
	end
	if track:nth_plugin (0):display_name () ~= "Zorvel Test Note" or track:nth_plugin (1):isnil () then
		error ("the note processor did not land ahead of the instrument", 0)
	end

	local values = { number ("ZORVEL_NOTE"), number ("ZORVEL_VELOCITY"),
	                 number ("ZORVEL_NOTE_START"), number ("ZORVEL_NOTE_LENGTH") }
	for i, v in ipairs (values) do
		if not ARDOUR.LuaAPI.set_processor_param (note, i - 1, v) then
			error ("could not set parameter " .. (i - 1) .. " of the note processor", 0)
		end
	end

	local length = math.floor (number ("ZORVEL_RENDER_SECONDS") * rate + 0.5)
	local range = Session:locations ():add_range (Temporal.timepos_t (0), Temporal.timepos_t (length))
	range:set_name ("zorvel-render")

	-- Give the plug-in a moment to settle (LV2 patch messages travel in process cycles;
	-- the saved state has to hold the settings made above).
	ARDOUR.LuaAPI.usleep (500000)

	if Session:save_state ("", false, false, false, false, false) ~= 0 then
		error ("saving the session failed", 0)
	end
end

local ok, message = pcall (build)
if ok then
	print ("ZORVEL-SAVED")
else
	print ("ZORVEL-ERROR\t" .. (tostring (message):gsub ("[\t\r\n]", " ")))
end
