-- Loads the built instrument (LV2 and VST3) on MIDI tracks of a new headless
-- Ardour session and prints every automatable control Ardour creates for it.
--
-- Run by check-ardour.sh through ardour7-lua. Input from the environment:
--   ZORVEL_SESSION_DIR  folder for the throw-away session (must not exist)
--   ZORVEL_LV2_URI      URI of the LV2 plug-in
--   ZORVEL_VST3_UID     unique id of the VST3 plug-in (from ardour-vst3-scanner)
--
-- Output lines (tab separated, everything else on stdout is Ardour's own):
--   ZORVEL-BEGIN   format
--   ZORVEL-PLUGIN  format  name  maker  count
--   ZORVEL-PARAM   format  port|property  id  hidden(0/1)  toggled(0/1)  label
--   ZORVEL-ERROR   format  message
--   ZORVEL-DONE

-- Line buffering keeps the progress lines when a plug-in takes the process down.
if io and io.stdout then io.stdout:setvbuf ("line") end

local function clean (text)
	return (tostring (text):gsub ("[\t\r\n]", " "))
end

local function emit (...)
	local fields = {}
	for i, v in ipairs ({...}) do fields[i] = clean (v) end
	print (table.concat (fields, "\t"))
end

local function list_format (format, plugin_type, id)
	if id == nil or id == "" then
		error ("no plug-in id given", 0)
	end

	local info = ARDOUR.LuaAPI.new_plugin_info (id, plugin_type)
	if info:isnil () then
		error ("Ardour does not know the plug-in " .. id, 0)
	end

	local tracks = Session:new_midi_track (
		ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
		ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
		true, info, nil, nil, 1, "Zorvel " .. format,
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false, false)
	if tracks:size () ~= 1 then
		error ("could not create a MIDI track with the plug-in", 0)
	end

	local proc = tracks:front ():nth_plugin (0)
	if proc:isnil () or proc:to_insert ():isnil () then
		error ("the MIDI track has no plug-in (instantiation failed)", 0)
	end
	local plugin = proc:to_insert ():plugin (0)

	local automatable = proc:to_automatable ()
	local records = {}
	for param in automatable:all_automatable_params ():iter () do
		local control = automatable:automation_control (param, false)
		if control:isnil () then
			error ("no control for parameter id " .. param:id (), 0)
		end
		local desc = control:desc ()
		local kind = (param:type () == ARDOUR.AutomationType.PluginAutomation) and "port" or "property"
		records[#records + 1] = { kind, param:id (),
			(control:name () == "hidden") and 1 or 0,
			desc.toggled and 1 or 0,
			desc.label }
	end

	emit ("ZORVEL-PLUGIN", format, plugin:name (), plugin:maker (), #records)
	for _, r in ipairs (records) do
		emit ("ZORVEL-PARAM", format, r[1], r[2], r[3], r[4], r[5])
	end
end

AudioEngine:set_backend ("None (Dummy)", "", "")

local dir = os.getenv ("ZORVEL_SESSION_DIR")
if Session == nil then
	if create_session (dir, "parameters", 48000) == nil then
		emit ("ZORVEL-ERROR", "LV2", "could not create a session in " .. tostring (dir))
		emit ("ZORVEL-ERROR", "VST3", "could not create a session in " .. tostring (dir))
	end
end

if Session ~= nil then
	for _, f in ipairs ({
			{ "LV2", ARDOUR.PluginType.LV2, os.getenv ("ZORVEL_LV2_URI") },
			{ "VST3", ARDOUR.PluginType.VST3, os.getenv ("ZORVEL_VST3_UID") } }) do
		emit ("ZORVEL-BEGIN", f[1])
		local ok, message = pcall (list_format, f[1], f[2], f[3])
		if not ok then
			emit ("ZORVEL-ERROR", f[1], message)
		end
	end
end

emit ("ZORVEL-DONE")
