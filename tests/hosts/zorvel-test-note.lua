ardour {
	["type"]    = "dsp",
	name        = "Zorvel Test Note",
	category    = "Utility",
	license     = "MIT",
	author      = "Brimvale Audio",
	description = [[Sends one MIDI note at a fixed transport time, so that a session without MIDI regions plays the instrument after it.]]
}

-- Installed into the scripts folder of the temporary Ardour configuration by
-- check-ardour.sh; Ardour keeps a copy of the script inside the saved session.

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

function dsp_params ()
	return {
		{ ["type"] = "input", name = "Note", min = 0, max = 127, default = 60, integer = true },
		{ ["type"] = "input", name = "Velocity", min = 1, max = 127, default = 100, integer = true },
		{ ["type"] = "input", name = "Start", min = 0, max = 600, default = 0.5, unit = "secs" },
		{ ["type"] = "input", name = "Length", min = 0.001, max = 600, default = 1, unit = "secs" },
	}
end

function dsp_run (_, _, n_samples)
	local ctrl = CtrlPorts:array ()
	local out = {}

	-- Pass through whatever arrives (nothing, on a track without regions or inputs).
	for _, ev in pairs (midiin) do
		out[#out + 1] = { time = ev["time"], data = ev["data"] }
	end

	if Session:transport_rolling () then
		local pos = Session:transport_sample ()
		local rate = Session:nominal_sample_rate ()
		local note = math.floor (ctrl[1] + 0.5)
		local on = math.floor (ctrl[3] * rate + 0.5)
		local off = on + math.max (1, math.floor (ctrl[4] * rate + 0.5))

		-- Event times are 1-based offsets into this cycle.
		if on >= pos and on < pos + n_samples then
			out[#out + 1] = { time = on - pos + 1, data = { 0x90, note, math.floor (ctrl[2] + 0.5) } }
		end
		if off >= pos and off < pos + n_samples then
			out[#out + 1] = { time = off - pos + 1, data = { 0x80, note, 0 } }
		end
	end

	table.sort (out, function (a, b) return a.time < b.time end)
	for i, ev in ipairs (out) do
		midiout[i] = ev
	end
end
